#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextEditBuffer.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class InputFieldCaret;
class Painter2D;
class Text;
struct GraphicDrawContext;

// A one-line text box. A press (or taking the focus from code) starts editing: the caret goes
// where the press was (with Shift the selection grows to there), a drag selects, typing comes
// from Input::inputString, and the keys work as in any editor: Backspace and Delete (held, they
// repeat), Left / Right / Home / End (with Shift they select), Ctrl+A, Ctrl+C / X / V through
// the system clipboard. Enter submits: onSubmit, then onEndEdit. Losing the focus (a press
// elsewhere) ends the edit with onEndEdit (hiding the field ends it silently); Escape puts back the text the edit began with and
// ends it the same way. onValueChanged hears every change of the text while editing or from code.
//
// The text shows in textComponent (rich text and wrapping off, so what is typed shows as typed);
// the placeholder graphic shows while the text is empty. The caret blinks caretBlinkRate times a
// second, restarting on every key, so it never hides while the player types.
class InputField : public Selectable,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IUpdateSelectedHandler {
public:
    InputField();
    ~InputField() override;

    std::string text() const { return m_buffer.Text(); }
    // Filtered and cut to the limit as typed text is; listeners hear it when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    Text* textComponent() const { return m_textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return m_placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    int characterLimit() const { return m_buffer.characterLimit(); }
    void SetCharacterLimit(int limit);
    InputContentType contentType() const { return m_buffer.contentType(); }
    void SetContentType(InputContentType type);
    static bool ParseContentType(const std::string& name, InputContentType& out);

    float caretBlinkRate() const { return m_caretBlinkRate; }
    void SetCaretBlinkRate(float rate) { m_caretBlinkRate = rate; }
    float caretWidth() const { return m_caretWidth; }
    void SetCaretWidth(float width) { m_caretWidth = width; }
    glm::vec4 caretColor() const { return m_caretColor; }
    void SetCaretColor(glm::vec4 colour) { m_caretColor = colour; }
    glm::vec4 selectionColor() const { return m_selectionColor; }
    void SetSelectionColor(glm::vec4 colour) { m_selectionColor = colour; }

    // Editing: the field has the focus and takes keys.
    bool isFocused() const { return m_editing; }
    void ActivateInputField();
    // Ends the edit (onEndEdit) without submitting.
    void DeactivateInputField();
    // Whether the caret is drawn at this moment (editing, in the lit half of a blink).
    bool caretVisible() const;

    int caretPosition() const { return m_buffer.caret(); }
    void SetCaretPosition(int position);
    int selectionAnchorPosition() const { return m_buffer.anchor(); }
    const TextEditBuffer& buffer() const { return m_buffer; }

    UiEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }
    UiEvent<const std::string&>& onEndEdit() { return m_onEndEdit; }
    UiEvent<const std::string&>& onSubmit() { return m_onSubmit; }

    // The caret position nearest a screen point, by the text as last drawn.
    int CharacterIndexAt(glm::vec2 screenPoint) const;
    // Where caret position `index` sits on the screen (x), by the text as last drawn.
    float CaretScreenX(int index) const;

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnUpdateSelected(BaseEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    // Called by the caret graphic.
    void DrawCaret(Painter2D& painter, const GraphicDrawContext& context);

    std::string TypeName() const override { return "InputField"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ProcessKeys();
    // After an edit: label, placeholder, blink, listeners.
    void AfterEdit(bool changed);
    void UpdateLabel();
    void EnsureCaret();
    void EndEdit();
    void ResetBlink();
    float PixelScale() const;

    TextEditBuffer m_buffer;
    Ref<Text> m_textComponent;
    Ref<Graphic> m_placeholder;
    Ref<InputFieldCaret> m_caret;
    float m_caretBlinkRate = 0.85f;
    float m_caretWidth = 2.0f;
    glm::vec4 m_caretColor{0.196f, 0.196f, 0.196f, 1.0f};
    glm::vec4 m_selectionColor{0.659f, 0.808f, 1.0f, 0.753f};
    bool m_editing = false;
    bool m_activatedThisPress = false;
    std::string m_textAtStart;
    float m_blinkStart = 0.0f;
    UiEvent<const std::string&> m_onValueChanged;
    UiEvent<const std::string&> m_onEndEdit;
    UiEvent<const std::string&> m_onSubmit;
};

}  // namespace engine
