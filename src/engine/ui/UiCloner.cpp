#include "engine/ui/UiCloner.h"

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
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

void CopySelectable(const Selectable& from, Selectable& to, const UiCloneMap& map) {
    to.SetInteractable(from.interactable());
    to.SetTransition(from.transition());
    to.SetColors(from.colors());
    to.SetTargetGraphic(map.Map(from.targetGraphic()));
}

struct Pair {
    const GameObject* original;
    GameObject* copy;
};

// Pass one: the objects, so every reference target exists before any field is copied.
GameObject* CopyTree(const GameObject& original, GameObject* parent, std::vector<Pair>& pairs,
                     std::unordered_map<const GameObject*, GameObject*>& objects) {
    GameObject* copy = GameObject::Create(original.GetName(), parent);
    copy->SetActive(original.activeSelf());
    copy->SetTag(original.tag());
    Transform* t = copy->transform();
    t->SetLocalPosition(original.transform()->localPosition());
    t->SetLocalRotation(original.transform()->localRotation());
    t->SetLocalScale(original.transform()->localScale());
    objects[&original] = copy;
    pairs.push_back({&original, copy});
    for (int i = 0; i < original.childCount(); ++i) CopyTree(*original.GetChild(i), copy, pairs, objects);
    return copy;
}

}  // namespace

GameObject* UiCloneMap::Map(GameObject* original) const {
    if (!original) return nullptr;
    auto it = m_objects.find(original);
    return it == m_objects.end() ? original : it->second;
}

std::unordered_map<std::type_index, UiCloner::Entry>& UiCloner::Entries() {
    static std::unordered_map<std::type_index, Entry> entries;
    return entries;
}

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
    Register<Button>([](const Button& from, Button& to, const UiCloneMap& map) { CopySelectable(from, to, map); });
    Register<Selectable>(
        [](const Selectable& from, Selectable& to, const UiCloneMap& map) { CopySelectable(from, to, map); });
    Register<Toggle>([](const Toggle& from, Toggle& to, const UiCloneMap& map) {
        CopySelectable(from, to, map);
        to.SetIsOnWithoutNotify(from.isOn());
        to.SetGraphic(map.Map(from.graphic()));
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
    Register<RectMask2D>([](const RectMask2D&, RectMask2D&, const UiCloneMap&) {});
}

GameObject* UiCloner::Clone(const GameObject& original, GameObject* parent) {
    RegisterBuiltins();
    std::vector<Pair> pairs;
    UiCloneMap map;
    GameObject* root = CopyTree(original, parent, pairs, map.m_objects);
    // Held inactive until every field is in, so Awake and OnEnable see the copied values.
    root->SetActive(false);

    struct Made {
        const Component* original;
        Component* copy;
        const Entry* entry;
    };
    std::vector<Made> made;
    static std::set<std::string> reported;
    for (const Pair& pair : pairs) {
        for (const auto& component : pair.original->Components()) {
            const Component* c = component.get();
            if (dynamic_cast<const Transform*>(c)) continue;
            auto it = Entries().find(std::type_index(typeid(*c)));
            if (it == Entries().end()) {
                if (reported.insert(c->TypeName()).second)
                    Log::Warning("UiCloner: no copier for component " + c->TypeName() + " (on " + pair.original->Path() +
                                 "); the copy goes without it");
                continue;
            }
            Component* copy = it->second.create(*pair.copy);
            map.m_components[c] = copy;
            made.push_back({c, copy, &it->second});
        }
    }
    for (const Made& m : made) {
        m.entry->copy(*m.original, *m.copy, map);
        m.copy->SetEnabled(m.original->enabled());
    }
    root->SetActive(original.activeSelf());
    return root;
}

}  // namespace engine
