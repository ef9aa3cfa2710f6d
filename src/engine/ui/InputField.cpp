/*
 * Turns pointer, focus and key events into edits of m_buffer, and mirrors that buffer to a label,
 * a placeholder and a caret graphic. Edits reach the buffer first; AfterEdit then refreshes the
 * label and calls the listeners, unless the caller wants silence and uses UpdateLabel alone.
 * ActivateInputField opens an edit, EndEdit closes it with onEndEdit and OnDisable drops it
 * without; m_editing is the shared state that drags, keys and caret drawing check. The caret is a
 * sibling object of the label that follows its rect in LateUpdate and calls back into DrawCaret.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render2d/Painter2D.h"
#include "engine/render2d/Renderer2D.h"
#include "engine/render2d/Utf8.h"
#include "engine/res/PropertyReader.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiReference.h"

namespace engine {

namespace {

bool Held(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); }

// Either Ctrl or either Command key counts, so the shortcuts work with both kinds of keyboard.
bool CtrlHeld() {
    return Held(KeyCode::LeftControl, KeyCode::RightControl) || Held(KeyCode::LeftCommand, KeyCode::RightCommand);
}

// Measures a prefix with a sentinel after it: a measured line leaves out trailing spaces, but a
// caret after a space must still move.
float PrefixWidth(TextLayout& layout, const std::u32string& chars, int count, const TextStyle& style) {
    if (count <= 0) return 0.0f;
    std::string prefix = Utf8::Encode(std::u32string_view(chars).substr(0, count));
    prefix += '|';
    // Taking off the sentinel's own width leaves the prefix: if "ab |" measures 34 and "|"
    // measures 4, the caret sits at 30.
    return layout.Measure(prefix, style).x - layout.Measure("|", style).x;
}

}  // namespace

InputField::InputField() = default;

InputField::~InputField() = default;

// AfterEdit does nothing when the buffer reports no change, so setting the same text again calls
// no listener.
void InputField::SetText(const std::string& text) {
    const bool changed = m_buffer.SetText(text);
    AfterEdit(changed);
}

// Calls UpdateLabel itself, because AfterEdit would also invoke onValueChanged.
void InputField::SetTextWithoutNotify(const std::string& text) {
    m_buffer.SetText(text);
    UpdateLabel();
}

void InputField::SetTextComponent(Text* text) {
    m_textComponent = text;
    // While the field is inactive the caret object is not created; OnEnable does it later.
    if (isActiveAndEnabled()) EnsureCaret();
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    m_placeholder = placeholder;
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    // The limit setter's effect on the text is found by comparing before and after, so listeners
    // hear of it only if the text really differs.
    const std::string before = text();
    m_buffer.SetCharacterLimit(limit);
    AfterEdit(text() != before);
}

void InputField::SetContentType(InputContentType type) {
    const std::string before = text();
    m_buffer.SetContentType(type);
    AfterEdit(text() != before);
}

// Leaves `out` untouched for an unknown name; Deserialize relies on this to keep the current type.
bool InputField::ParseContentType(const std::string& name, InputContentType& out) {
    if (name == "Standard") out = InputContentType::Standard;
    else if (name == "IntegerNumber") out = InputContentType::IntegerNumber;
    else if (name == "DecimalNumber") out = InputContentType::DecimalNumber;
    else return false;
    return true;
}

void InputField::ActivateInputField() {
    // An edit in progress must not restart: Select() below can come back here through OnSelect,
    // and m_textAtStart has to keep the text that Escape restores.
    if (m_editing || !IsInteractable() || !isActiveAndEnabled()) return;
    m_editing = true;
    m_textAtStart = text();
    // Focus from code or keys leaves the whole text selected; a press without Shift replaces that
    // selection with a caret in OnPointerDown.
    m_buffer.SelectAll();
    ResetBlink();
    // Keys reach only the focused object.
    Select();
}

void InputField::DeactivateInputField() { EndEdit(); }

void InputField::EndEdit() {
    // Enter ends the edit, and a later loss of focus calls this again; the check keeps onEndEdit
    // to one call per edit.
    if (!m_editing) return;
    m_editing = false;
    // Setting the caret where it already stands, without extending, drops the selection.
    m_buffer.SetCaret(m_buffer.caret());
    m_onEndEdit.Invoke(text());
}

bool InputField::caretVisible() const {
    if (!m_editing) return false;
    // A rate of zero or less gives a steady caret and keeps the division below from a zero
    // divisor.
    if (m_caretBlinkRate <= 0.0f) return true;
    const float period = 1.0f / m_caretBlinkRate;
    // At a rate of 0.85 the period is about 1.18 seconds, so the caret shows for the first 0.59
    // seconds after ResetBlink and hides for the rest.
    return std::fmod(Time::unscaledTime() - m_blinkStart, period) < period * 0.5f;
}

void InputField::SetCaretPosition(int position) {
    m_buffer.SetCaret(position);
    ResetBlink();
}

void InputField::ResetBlink() { m_blinkStart = Time::unscaledTime(); }

// Text has to be measured at the scale it is drawn at; without a label or its RectTransform the
// scale is 1.
float InputField::PixelScale() const {
    Text* label = m_textComponent.Get();
    RectTransform* rt = label ? RectTransform::Of(label->gameObject()) : nullptr;
    return rt ? rt->canvasScale() : 1.0f;
}

float InputField::CaretScreenX(int index) const {
    Text* label = m_textComponent.Get();
    RectTransform* rt = label ? RectTransform::Of(label->gameObject()) : nullptr;
    if (!rt) return 0.0f;
    const ScreenRect rect = rt->GetScreenRect();
    Renderer2D* renderer = Renderer2D::Current();
    // Without a renderer nothing can be measured, so each position falls back to the left edge of
    // the rect.
    if (!renderer) return rect.x;
    const TextStyle style = label->StyleAt(PixelScale());
    TextLayout& layout = renderer->Text();
    const std::u32string& chars = m_buffer.Characters();
    float start = rect.x;
    // Centred and right-aligned text starts where its full width puts it: 100 wide around a centre
    // of 300, it starts at 250. Left-aligned text needs no extra measuring.
    if (style.alignX != TextAlignX::Left) {
        const float width = layout.Measure(m_buffer.Text(), style).x;
        start = style.alignX == TextAlignX::Centre ? rect.Centre().x - width * 0.5f : rect.Right() - width;
    }
    return start + PrefixWidth(layout, chars, index, style);
}

// Tries each position from 0 to the length inclusive, so the end of the text can be hit and an
// empty text gives 0. Each try measures a prefix, so the cost grows with the text.
int InputField::CharacterIndexAt(glm::vec2 screenPoint) const {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i <= m_buffer.length(); ++i) {
        // Ties go to the later position, so a point right of the text lands at its end.
        const float d = std::abs(CaretScreenX(i) - screenPoint.x);
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button != 0 || !IsInteractable()) return;
    ActivateInputField();
    const bool shift = Held(KeyCode::LeftShift, KeyCode::RightShift);
    // Has to follow the activation, which selects everything. If the field was already being
    // edited, activation returns at once and only the caret or selection moves.
    m_buffer.SetCaret(CharacterIndexAt(data.position), shift);
    ResetBlink();
}

void InputField::OnBeginDrag(PointerEventData& data) { OnDrag(data); }

void InputField::OnDrag(PointerEventData& data) {
    if (!m_editing || data.button != 0) return;
    // Extends from the anchor the press left behind, so the selection can grow either way.
    m_buffer.SetCaret(CharacterIndexAt(data.position), true);
    ResetBlink();
}

void InputField::OnEndDrag(PointerEventData&) {}

void InputField::OnSelect(BaseEventData& data) {
    Selectable::OnSelect(data);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
    // Ends the edit first, so onEndEdit is called before the base class handles the loss of focus.
    EndEdit();
    Selectable::OnDeselect(data);
}

void InputField::OnUpdateSelected(BaseEventData& data) {
    // A selected field that is no longer edited, as after Enter, leaves the event unused.
    if (!m_editing) return;
    ProcessKeys();
    data.Use();
}

void InputField::ProcessKeys() {
    const bool ctrl = CtrlHeld();
    const bool shift = Held(KeyCode::LeftShift, KeyCode::RightShift);
    // Both flags gather over all keys of the frame, so several edits at once lead to a single
    // onValueChanged.
    bool changed = false;
    bool moved = false;

    // With Ctrl held the letters are shortcuts, not text.
    if (!ctrl)
        if (const std::string typed = Input::inputString(); !typed.empty()) changed |= m_buffer.Insert(typed);

    if (Input::GetKeyRepeat(KeyCode::Backspace)) changed |= m_buffer.Backspace();
    if (Input::GetKeyRepeat(KeyCode::Delete)) changed |= m_buffer.Delete();
    if (Input::GetKeyRepeat(KeyCode::LeftArrow)) {
        m_buffer.MoveLeft(shift);
        moved = true;
    }
    if (Input::GetKeyRepeat(KeyCode::RightArrow)) {
        m_buffer.MoveRight(shift);
        moved = true;
    }
    if (Input::GetKeyDown(KeyCode::Home)) {
        m_buffer.MoveHome(shift);
        moved = true;
    }
    if (Input::GetKeyDown(KeyCode::End)) {
        m_buffer.MoveEnd(shift);
        moved = true;
    }
    if (ctrl) {
        if (Input::GetKeyDown(KeyCode::A)) {
            m_buffer.SelectAll();
            moved = true;
        }
        if (Input::GetKeyDown(KeyCode::C) && m_buffer.HasSelection()) Input::SetClipboardText(m_buffer.SelectedText());
        if (Input::GetKeyDown(KeyCode::X) && m_buffer.HasSelection()) {
            // Copied before the deletion, which removes the text that SelectedText reads.
            Input::SetClipboardText(m_buffer.SelectedText());
            changed |= m_buffer.DeleteSelection();
        }
        if (Input::GetKeyDown(KeyCode::V)) changed |= m_buffer.Insert(Input::GetClipboardText());
    }
    if (moved) ResetBlink();
    // Runs before Enter is looked at, so listeners have heard the final text by the time onSubmit
    // comes.
    AfterEdit(changed);

    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        // m_editing is still true during onSubmit. If a listener disables the field, OnDisable
        // clears it and EndEdit below returns without onEndEdit.
        m_onSubmit.Invoke(text());
        EndEdit();
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        // The revert counts as a change like any other: onValueChanged hears the restored text,
        // then onEndEdit receives it.
        const bool reverted = m_buffer.SetText(m_textAtStart);
        AfterEdit(reverted);
        EndEdit();
    }
}

void InputField::AfterEdit(bool changed) {
    if (!changed) return;
    ResetBlink();
    // Updated before the listeners are called, so one that looks at the label finds the new text
    // there.
    UpdateLabel();
    m_onValueChanged.Invoke(text());
}

// Label and placeholder are both optional and handled apart, so a field with only one of them
// still works.
void InputField::UpdateLabel() {
    const bool empty = m_buffer.length() == 0;
    if (Text* label = m_textComponent.Get()) {
        label->SetRichText(false);
        label->SetWrap(false);
        label->SetText(m_buffer.Text());
    }
    if (Graphic* placeholder = m_placeholder.Get()) placeholder->SetEnabled(empty);
}

void InputField::EnsureCaret() {
    Text* label = m_textComponent.Get();
    // One caret per field; repeated calls from OnEnable and SetTextComponent end here.
    if (!label || m_caret.Get()) return;
    GameObject* textObject = label->gameObject();
    GameObject* parent = textObject->parent();
    // The caret is made as a sibling of the label, so a label without a parent gets none.
    if (!parent) return;
    GameObject* caretObject = GameObject::Create(textObject->GetName() + " Caret", parent);
    caretObject->SetSiblingIndex(textObject->GetSiblingIndex() + 1);
    RectTransform::Require(caretObject);
    InputFieldCaret* caret = caretObject->AddComponent<InputFieldCaret>();
    caret->SetOwner(this);
    m_caret = caret;
}

void InputField::LateUpdate() {
    // The caret covers the text's rect wherever the text is moved or resized.
    Text* label = m_textComponent.Get();
    InputFieldCaret* caret = m_caret.Get();
    if (!label || !caret) return;
    RectTransform* from = RectTransform::Of(label->gameObject());
    RectTransform* to = RectTransform::Of(caret->gameObject());
    if (!from || !to) return;
    // Copying anchors, pivot, size and position gives the same rect because both objects share a
    // parent.
    to->SetAnchors(from->anchorMin(), from->anchorMax());
    to->SetPivot(from->pivot());
    to->SetSizeDelta(from->sizeDelta());
    to->SetAnchoredPosition(from->anchoredPosition());
}

void InputField::DrawCaret(Painter2D& painter, const GraphicDrawContext& context) {
    Text* label = m_textComponent.Get();
    if (!m_editing || !label) return;
    const float scale = context.pixelScale;
    const float height = static_cast<float>(label->fontSize()) * scale;
    const TextStyle style = label->StyleAt(scale);
    // y is the lower edge of the bar. In a rect from 100 to 160 with a height of 30, it is 130 for
    // top, 115 for middle and 100 for bottom alignment.
    float y = context.rect.Top() - height;
    if (style.alignY == TextAlignY::Middle) y = context.rect.Centre().y - height * 0.5f;
    else if (style.alignY == TextAlignY::Bottom) y = context.rect.y;
    // The highlight takes the caret's place and does not blink.
    if (m_buffer.HasSelection()) {
        const float x0 = CaretScreenX(m_buffer.selectionBegin());
        const float x1 = CaretScreenX(m_buffer.selectionEnd());
        glm::vec4 colour = m_selectionColor;
        colour.a *= context.alpha;
        painter.FillRect({x0, y, x1 - x0, height}, colour);
    } else if (caretVisible()) {
        glm::vec4 colour = m_caretColor;
        colour.a *= context.alpha;
        // Rounded to a whole pixel and kept at least one pixel wide, so a width of 2 at a scale of
        // 0.25 is still drawn as 1.
        const float x = std::round(CaretScreenX(m_buffer.caret()));
        painter.FillRect({x, y, std::max(1.0f, m_caretWidth * scale), height}, colour);
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    EnsureCaret();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Hidden or destroyed mid-edit: the edit just stops. Listeners are not called from here, as
    // what they would act on may be going away with this field.
    m_editing = false;
    Selectable::OnDisable();
}

void InputField::Deserialize(const PropertyReader& reader) {
    Selectable::Deserialize(reader);
    if (reader.Has("textComponent")) m_textComponent = ReadReference<Text>(reader, "textComponent");
    if (reader.Has("placeholder")) m_placeholder = ReadReference<Graphic>(reader, "placeholder");
    if (reader.Has("contentType")) {
        const std::string name = reader.GetString("contentType");
        InputContentType type = m_buffer.contentType();
        if (!ParseContentType(name, type)) Log::Warning(reader.Context() + ": unknown content type \"" + name + "\"");
        m_buffer.SetContentType(type);
    }
    // Content type and limit are set before the text is read, so the loaded text is held to them.
    // Writing to the buffer directly calls no listeners; the label catches up at the next
    // UpdateLabel, such as the one in OnEnable.
    m_buffer.SetCharacterLimit(reader.GetInt("characterLimit", m_buffer.characterLimit()));
    if (reader.Has("text")) m_buffer.SetText(reader.GetString("text"));
    m_caretBlinkRate = reader.GetFloat("caretBlinkRate", m_caretBlinkRate);
    m_caretWidth = reader.GetFloat("caretWidth", m_caretWidth);
    m_caretColor = reader.GetColor("caretColor", m_caretColor);
    m_selectionColor = reader.GetColor("selectionColor", m_selectionColor);
}

}  // namespace engine
