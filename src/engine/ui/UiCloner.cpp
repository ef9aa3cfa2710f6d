/*
 * Supplies the copiers that carry component settings from an interface branch to its clone, and
 * starts the cloning. Clone registers the built-in copiers on first use and hands the walk over
 * the branch to ObjectCloner, which receives one function per component type. Copiers go through
 * public setters, and references to other components pass through the clone map. A setting added
 * to one of these components reaches clones only when its copier sets it too.
 */
#include "engine/ui/UiCloner.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

namespace {

void CopyGraphic(const Graphic& from, Graphic& to) {
    to.SetColor(from.color());
    to.SetRaycastTarget(from.raycastTarget());
}

// Shared by the Selectable, Button and Toggle copiers, so a new field here reaches all three. The
// target graphic goes through the map because the original's pointer may name a component inside
// the branch being copied.
void CopySelectable(const Selectable& from, Selectable& to, const UiCloneMap& map) {
    to.SetInteractable(from.interactable());
    to.SetTransition(from.transition());
    to.SetColors(from.colors());
    to.SetTargetGraphic(map.Map(from.targetGraphic()));
}

}  // namespace

void UiCloner::RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    Register<RectTransform>([](const RectTransform& from, RectTransform& to, const UiCloneMap&) {
        to.SetAnchors(from.anchorMin(), from.anchorMax());
        to.SetPivot(from.pivot());
        to.SetSizeDelta(from.sizeDelta());
        to.SetAnchoredPosition(from.anchoredPosition());
    });
    Register<Image>([](const Image& from, Image& to, const UiCloneMap&) {
        CopyGraphic(from, to);
        to.SetSprite(from.sprite());
        to.SetType(from.type());
        to.SetFillMethod(from.fillMethod());
        to.SetFillOrigin(from.fillOrigin());
        to.SetFillAmount(from.fillAmount());
        to.SetFillClockwise(from.fillClockwise());
        to.SetFillCenter(from.fillCenter());
        to.SetPreserveAspect(from.preserveAspect());
    });
    Register<Text>([](const Text& from, Text& to, const UiCloneMap&) {
        CopyGraphic(from, to);
        to.SetText(from.text());
        to.SetFont(from.font());
        to.SetFontSize(from.fontSize());
        to.SetAlignment(from.alignment());
        to.SetWrap(from.wrap());
        to.SetLineSpacing(from.lineSpacing());
        to.SetRichText(from.richText());
        to.SetOutlineColor(from.outlineColor());
        to.SetOutlineDistance(from.outlineDistance());
    });
    // Copies just the Selectable part; listeners added to the original button are not carried
    // over.
    Register<Button>([](const Button& from, Button& to, const UiCloneMap& map) { CopySelectable(from, to, map); });
    Register<Selectable>(
        [](const Selectable& from, Selectable& to, const UiCloneMap& map) { CopySelectable(from, to, map); });
    Register<Toggle>([](const Toggle& from, Toggle& to, const UiCloneMap& map) {
        CopySelectable(from, to, map);
        // A fresh toggle starts on, so an off state has to be copied. This comes before SetGroup,
        // while no group is set that could hold the toggle on.
        to.SetIsOnWithoutNotify(from.isOn());
        to.SetGraphic(map.Map(from.graphic()));
        // On an inactive copy this just stores the group; OnEnable registers the toggle later.
        to.SetGroup(map.Map(from.group()));
    });
    Register<ToggleGroup>(
        [](const ToggleGroup& from, ToggleGroup& to, const UiCloneMap&) { to.SetAllowSwitchOff(from.allowSwitchOff()); });
    Register<CanvasGroup>([](const CanvasGroup& from, CanvasGroup& to, const UiCloneMap&) {
        to.SetAlpha(from.alpha());
        to.SetInteractable(from.interactable());
        to.SetBlocksRaycasts(from.blocksRaycasts());
        to.SetIgnoreParentGroups(from.ignoreParentGroups());
    });
    Register<Mask>([](const Mask& from, Mask& to, const UiCloneMap&) { to.SetShowMaskGraphic(from.showMaskGraphic()); });
    // There is nothing to copy, but without an entry the component would be left out of the clone.
    Register<RectMask2D>([](const RectMask2D&, RectMask2D&, const UiCloneMap&) {});
}

GameObject* UiCloner::Clone(const GameObject& original, GameObject* parent) {
    RegisterBuiltins();
    return ObjectCloner::Clone(original, parent, original.activeSelf(), ObjectCloner::Missing::Skip);
}

}  // namespace engine
