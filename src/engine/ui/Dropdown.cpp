/*
 * Keeps a list of options with one chosen index, and builds a popup list from a template when
 * clicked. Show() creates the popup canvas, clones the template into it and clones the template's
 * item once per option; each clone's listener calls Choose(), which sets the value and then calls
 * Hide(). The popup reference doubles as the expanded state, so Hide() clears it together with the
 * list and items. Value changes made in code go through Set(), which clamps, refreshes the caption
 * and optionally notifies.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Tr.h"
#include "engine/res/PropertyReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiCloner.h"
#include "engine/ui/UiReference.h"

namespace engine {

namespace {

// Child indices from `root` down to `object`; false when it is not below root.
bool IndexPath(const GameObject* root, const GameObject* object, std::vector<int>& path) {
    // Climbs from the object to the root, noting each sibling index, then reverses the result. An
    // object that is the second child of the root's first child gives {0, 1}, and the root itself
    // gives an empty path. On false, the path holds only leftovers.
    path.clear();
    for (const GameObject* go = object; go != root; go = go->parent()) {
        if (!go) return false;
        path.push_back(go->GetSiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return true;
}

// Replays a path from IndexPath on another tree. It returns null as soon as an index has no
// matching child, so a copy with a different shape is not read out of range.
GameObject* Follow(GameObject* root, const std::vector<int>& path) {
    GameObject* go = root;
    for (int index : path) {
        if (!go || index >= go->childCount()) return nullptr;
        go = go->GetChild(index);
    }
    return go;
}

// Finds in a copy the component that plays the part of `original` in the source tree, by position
// rather than name. This relies on the copy having the same child order. The result is null when
// the original is unset, lies outside originalRoot, or its counterpart lacks a T.
template <class T>
T* Counterpart(const GameObject* originalRoot, GameObject* copyRoot, const T* original) {
    std::vector<int> path;
    if (!original || !IndexPath(originalRoot, original->gameObject(), path)) return nullptr;
    GameObject* go = Follow(copyRoot, path);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    m_options = std::move(options);
    // Re-clamps the old index against the new options, notifying listeners if it had to move:
    // index 4 with three new options becomes 2.
    Set(m_value, true);
    // Needed even when the index stays the same, because Set() then returns early while the option
    // behind that index may have a new text or picture.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) m_options.push_back({text, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    m_options.clear();
    // Resets the value directly, so listeners are not told.
    m_value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; with no options the value is 0.
    const int v = m_options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
    if (v == m_value) return;
    // Stored before the listeners run, so they read the new value and caption.
    m_value = v;
    RefreshShownValue();
    if (notify) m_onValueChanged.Invoke(m_value);
}

void Dropdown::RefreshShownValue() {
    // The index is capped here too, because Deserialize keeps the value as read when there are no
    // options, and options added later may be fewer than it expects.
    const DropdownOption* shown = m_options.empty() ? nullptr : &m_options[std::min<size_t>(m_value, m_options.size() - 1)];
    if (Text* caption = m_captionText.Get()) caption->SetText(shown ? shown->text : std::string());
    if (Image* image = m_captionImage.Get()) {
        image->SetSprite(shown ? shown->image : nullptr);
        image->SetEnabled(shown && shown->image);
    }
}

void Dropdown::SetTemplate(GameObject* object) {
    m_template = object;
    if (object) object->SetActive(false);
}

void Dropdown::SetCaptionText(Text* text) {
    m_captionText = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    m_captionImage = image;
    RefreshShownValue();
}

GameObject* Dropdown::Item(int index) const {
    // The items are cleared by Hide(), so a closed list gives null for every index.
    if (index < 0 || index >= static_cast<int>(m_items.size())) return nullptr;
    return m_items[index].Get();
}

GameObject* Dropdown::TemplateItem() const {
    GameObject* templ = m_template.Get();
    if (!templ) return nullptr;
    // A Toggle on the template's own object does not count, since the item must be a child that
    // can be cloned separately from the list around it.
    if (Toggle* toggle = templ->GetComponentInChildren<Toggle>(true); toggle && toggle->gameObject() != templ)
        return toggle->gameObject();
    if (Text* label = m_itemText.Get())
        if (GameObject* parent = label->gameObject()->parent(); parent && parent != templ) return parent;
    return nullptr;
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || !isActiveAndEnabled()) return;
    GameObject* templ = m_template.Get();
    GameObject* templItem = TemplateItem();
    RectTransform* templRect = templ ? RectTransform::Of(templ) : nullptr;
    if (!templRect || !templItem) {
        Log::Error("Dropdown " + gameObject()->Path() + ": no template with an item (a Toggle, or itemText in a child)");
        return;
    }
    // Both rectangles are in screen pixels; they are divided by the popup's scale further down to
    // become its canvas units.
    const ScreenRect templScreen = templRect->GetScreenRect();
    const ScreenRect ownScreen = RectTransform::Of(gameObject())->GetScreenRect();

    // The list goes on a canvas of its own, which draws above all others and scales as the
    // canvas the control is on does.
    GameObject* popup = GameObject::Create("Dropdown List", gameObject()->scene());
    // Stored at once, so that Hide() on the error path below can remove a half-built popup.
    m_popup = popup;
    RectTransform::Require(popup);
    popup->AddComponent<Canvas>()->SetSortingOrder(POPUP_SORTING_ORDER);
    CanvasScaler* scaler = popup->AddComponent<CanvasScaler>();
    Canvas* home = RectTransform::Of(gameObject())->canvas();
    if (const CanvasScaler* source = home ? home->gameObject()->GetComponent<CanvasScaler>() : nullptr) {
        scaler->SetUiScaleMode(source->uiScaleMode());
        scaler->SetReferenceResolution(source->referenceResolution());
        scaler->SetMatchWidthOrHeight(source->matchWidthOrHeight());
        scaler->SetScaleFactor(source->scaleFactor());
    } else {
        scaler->SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
        scaler->SetScaleFactor(home ? home->scaleFactor() : 1.0f);
    }
    // The lower bound guards the divisions by scale below.
    const float scale = std::max(popup->GetComponent<Canvas>()->scaleFactor(), 1e-6f);

    // Created before the list, so the list is a later sibling: it draws above the blocker and is
    // hit first by the pointer. The Image is fully transparent and is there to give the pointer
    // something to hit.
    GameObject* blocker = GameObject::Create("Blocker", popup);
    RectTransform::Require(blocker)->StretchToParent();
    blocker->AddComponent<Image>()->SetColor(glm::vec4(0.0f));
    blocker->AddComponent<Button>()->onClick().AddListener([this, self = Ref<Dropdown>(this)] {
        if (self) Hide();
    });

    GameObject* list = UiCloner::Clone(*templ, popup);
    m_list = list;
    list->SetName("List");
    std::vector<int> itemPath;
    // The item is located by its path in the template and then followed into the copy, so the
    // clones below come from the popup's own tree and the template stays untouched.
    IndexPath(templ, templItem, itemPath);
    GameObject* protoItem = Follow(list, itemPath);
    RectTransform* protoRect = protoItem ? RectTransform::Of(protoItem) : nullptr;
    if (!protoRect) {
        Log::Error("Dropdown " + gameObject()->Path() + ": the template's item has no RectTransform");
        Hide();
        return;
    }
    const float itemHeight = protoRect->rect().height;
    const glm::vec2 protoPosition = protoRect->anchoredPosition();
    m_items.clear();
    for (int i = 0; i < static_cast<int>(m_options.size()); ++i) {
        GameObject* item = UiCloner::Clone(*protoItem, protoItem->parent());
        item->SetName("Item " + std::to_string(i) + ": " + m_options[i].text);
        item->SetActive(true);
        // Y grows upwards, so each item moves down by one height: with a height of 40 and the
        // first item at 0, item 2 sits at -80.
        RectTransform::Of(item)->SetAnchoredPosition(protoPosition - glm::vec2(0.0f, itemHeight * static_cast<float>(i)));
        if (Text* label = Counterpart(templItem, item, m_itemText.Get())) label->SetText(m_options[i].text);
        if (Image* image = Counterpart(templItem, item, m_itemImage.Get())) {
            image->SetSprite(m_options[i].image);
            image->SetEnabled(m_options[i].image != nullptr);
        }
        const Ref<Dropdown> self(this);
        if (Toggle* toggle = item->GetComponent<Toggle>()) {
            // Set without notifying, so marking the current option does not count as choosing it.
            toggle->SetIsOnWithoutNotify(i == m_value);
            // The new state is ignored: a change either way means this option was picked. Choosing
            // the current value notifies nobody, but still closes the list.
            toggle->onValueChanged().AddListener([self, i](bool) {
                if (self) self->Choose(i);
            });
        } else {
            Button* button = item->GetComponent<Button>();
            if (!button) button = item->AddComponent<Button>();
            button->onClick().AddListener([self, i] {
                if (self) self->Choose(i);
            });
        }
        m_items.emplace_back(item);
    }
    // Item 0 sits exactly where the prototype does, so the prototype is hidden once all the clones
    // are made. It is not in m_items.
    protoItem->SetActive(false);

    // The content holding the items grows to hold them all; a list with fewer items than its
    // viewport shows shrinks to fit.
    float listHeight = templScreen.height / scale;
    if (GameObject* content = protoItem->parent(); content && content != list) {
        RectTransform* contentRect = RectTransform::Of(content);
        // The content already has room for one item, so only the others add height: 5 options of
        // height 40 turn a content height of 50 into 210. With no options it keeps its height.
        const int extra = std::max(static_cast<int>(m_options.size()) - 1, 0);
        contentRect->SetSizeWithCurrentAnchors(RectAxis::Vertical,
                                               contentRect->rect().height + itemHeight * static_cast<float>(extra));
        GameObject* viewport = content->parent();
        if (RectTransform* viewportRect = viewport && viewport != list ? RectTransform::Of(viewport) : nullptr) {
            // With that content of 210 in a viewport of 300, the spare 90 is taken off the list's
            // height. A negative spare means the content overflows the viewport, and the list
            // keeps the template's height.
            const float spare = viewportRect->rect().height - contentRect->rect().height;
            if (spare > 0.0f) listHeight = std::max(listHeight - spare, 0.0f);
        }
    }

    RectTransform* listRect = RectTransform::Require(list);
    // With anchors and pivot at the lower left corner, the size delta is the plain size and the
    // anchored position is where the list's own lower left corner goes.
    listRect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    listRect->SetPivot(glm::vec2(0.0f));
    listRect->SetSizeDelta({templScreen.width / scale, listHeight});
    // Lines up the list's top edge with the template's. If the bottom then falls off the screen,
    // the list stands on the control's top edge instead: a template top of 400 pixels at scale 2
    // is 200 units, so a list 250 high would start at -50 and flips.
    float bottom = templScreen.Top() / scale - listHeight;
    if (bottom < 0.0f) bottom = ownScreen.Top() / scale;
    listRect->SetAnchoredPosition({templScreen.x / scale, bottom});
    list->SetActive(true);
}

void Dropdown::Hide() {
    if (GameObject* popup = m_popup.Get()) {
        // Gone from events and drawing now; deleted at the end of the frame.
        popup->SetActive(false);
        // The delayed deletion matters because Hide() is also called from listeners of buttons and
        // toggles inside this popup.
        Destroy(popup);
    }
    // Cleared right away, so IsExpanded() is false and Show() can open a new list before the old
    // one is deleted.
    m_popup = nullptr;
    m_list = nullptr;
    m_items.clear();
}

void Dropdown::Choose(int index) {
    if (!IsExpanded()) return;
    // Listeners run here while the list is still open; if one of them closes it, the Hide() that
    // follows finds nothing left to do.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsInteractable()) return;
    Show();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    if (GameObject* templ = m_template.Get()) templ->SetActive(false);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The popup is not a child of this object, so it would stay on screen if it were not closed
    // here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Deserialize(const PropertyReader& reader) {
    Selectable::Deserialize(reader);
    // References are replaced only when their key is present, so those set earlier survive partial
    // data.
    if (reader.Has("template")) m_template = ReadReference<GameObject>(reader, "template");
    if (reader.Has("captionText")) m_captionText = ReadReference<Text>(reader, "captionText");
    if (reader.Has("captionImage")) m_captionImage = ReadReference<Image>(reader, "captionImage");
    if (reader.Has("itemText")) m_itemText = ReadReference<Text>(reader, "itemText");
    if (reader.Has("itemImage")) m_itemImage = ReadReference<Image>(reader, "itemImage");
    if (const PropertyReader::Json* options = reader.Raw("options")) {
        if (!options->is_array()) {
            Log::Warning(reader.Context() + ": \"options\" should be a list");
        } else {
            // A valid list replaces the old options entirely, while a value of another type leaves
            // them as they were.
            m_options.clear();
            for (const auto& entry : *options) {
                DropdownOption option;
                if (entry.is_string()) {
                    option.text = Tr(entry.get<std::string>());
                } else if (entry.is_object()) {
                    if (auto it = entry.find("text"); it != entry.end() && it->is_string()) option.text = Tr(it->get<std::string>());
                    if (auto it = entry.find("image"); it != entry.end() && it->is_string())
                        option.image = SpriteLookup::Load(it->get<std::string>());
                } else {
                    Log::Warning(reader.Context() + ": a dropdown option is a text or {\"text\", \"image\"}");
                    // Skipped entries take no index: in ["A", 5, "B"], B becomes option 1.
                    continue;
                }
                m_options.push_back(std::move(option));
            }
        }
    }
    // Read after the options so that it is clamped against the new ones. It bypasses Set(), so no
    // listener is called, and the caption catches up in OnEnable().
    m_value = reader.GetInt("value", m_value);
    if (!m_options.empty()) m_value = std::clamp(m_value, 0, static_cast<int>(m_options.size()) - 1);
}

}  // namespace engine
