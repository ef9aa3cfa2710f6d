#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Fades, locks or lets clicks through a whole branch of the interface: alpha multiplies into
// every graphic below it, interactable false disables every Selectable below it, blocksRaycasts
// false makes the branch invisible to the pointer. Groups multiply down the tree unless one
// ignores its parents' groups.
class CanvasGroup final : public Component {
public:
    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

    // Whether the groups on `object` and above it (up to one that ignores its parents) allow
    // interaction.
    static bool GroupsAllowInteraction(const GameObject* object);

    std::string TypeName() const override { return "CanvasGroup"; }
    void Deserialize(const PropertyReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace engine
