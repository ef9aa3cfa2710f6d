#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;
class Image;
class Sprite;
class Text;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

// A choice among options. The caption shows the chosen option. A click opens the list: a copy
// of the (hidden) template child with one item per option, put on a canvas of its own above
// every other (POPUP_SORTING_ORDER) where the template sits, or above the control when there is
// no room below. A transparent blocker under the list covers the rest of the screen, so a click
// anywhere else closes the list without choosing; choosing an item sets the value and closes it.
//
// The template's item is the object with a Toggle in it (the Toggle is turned on for the
// current value), otherwise the parent of itemText; items are stacked downwards from it one
// item's height apart, and the content they sit in grows to hold them. itemText and itemImage
// are the item's label and picture, filled from each option.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    static constexpr int POPUP_SORTING_ORDER = 30000;

    const std::vector<DropdownOption>& options() const { return m_options; }
    void SetOptions(std::vector<DropdownOption> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& options);
    void ClearOptions();

    int value() const { return m_value; }
    // Clamped to the options; listeners hear it when it changed.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void RefreshShownValue();

    GameObject* templateObject() const { return m_template.Get(); }
    void SetTemplate(GameObject* object);
    Text* captionText() const { return m_captionText.Get(); }
    void SetCaptionText(Text* text);
    Image* captionImage() const { return m_captionImage.Get(); }
    void SetCaptionImage(Image* image);
    Text* itemText() const { return m_itemText.Get(); }
    void SetItemText(Text* text) { m_itemText = text; }
    Image* itemImage() const { return m_itemImage.Get(); }
    void SetItemImage(Image* image) { m_itemImage = image; }

    UiEvent<int>& onValueChanged() { return m_onValueChanged; }

    void Show();
    void Hide();
    bool IsExpanded() const { return m_popup.Get() != nullptr; }
    // While expanded: the list and its items, in option order.
    GameObject* list() const { return m_list.Get(); }
    GameObject* Item(int index) const;

    void OnPointerClick(PointerEventData& data) override;

    std::string TypeName() const override { return "Dropdown"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    void Choose(int index);
    GameObject* TemplateItem() const;

    std::vector<DropdownOption> m_options;
    int m_value = 0;
    Ref<GameObject> m_template;
    Ref<Text> m_captionText;
    Ref<Image> m_captionImage;
    Ref<Text> m_itemText;
    Ref<Image> m_itemImage;
    Ref<GameObject> m_popup;
    Ref<GameObject> m_list;
    std::vector<Ref<GameObject>> m_items;
    UiEvent<int> m_onValueChanged;
};

}  // namespace engine
