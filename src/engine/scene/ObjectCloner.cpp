/*
 * Copies a branch in three passes: first the objects with their transforms, then an unfilled
 * component for each original that has a copier, then the fields. The first two passes record
 * original-to-copy pairs in a CloneMap, which the third hands to each copier to redirect
 * references inside the branch. The map has to be sorted before the third pass, because its lookup
 * is a binary search. The root stays inactive until the last step.
 */
#include "engine/scene/ObjectCloner.h"

#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

struct Pair {
    const GameObject* original;
    GameObject* copy;
};

// Pass one: the objects, so every reference target exists before any field is copied.
GameObject* CopyTree(const GameObject& original, GameObject* parent, std::vector<Pair>& pairs,
                     std::vector<std::pair<const GameObject*, GameObject*>>& objects) {
    GameObject* copy = GameObject::Create(original.GetName(), parent);
    if (!copy) return nullptr;
    copy->SetActive(original.activeSelf());
    copy->SetTag(original.tag());
    Transform* t = copy->transform();
    t->SetLocalPosition(original.transform()->localPosition());
    t->SetLocalRotation(original.transform()->localRotation());
    t->SetLocalScale(original.transform()->localScale());
    // Recorded before the recursion, so a parent precedes its children in both lists and
    // components are later created parents first.
    objects.emplace_back(&original, copy);
    pairs.push_back({&original, copy});
    for (int i = 0; i < original.childCount(); ++i) CopyTree(*original.GetChild(i), copy, pairs, objects);
    return copy;
}

}  // namespace

void CloneMap::Sort() {
    // Pairs compare by original pointer first, the key CloneMap::Find searches on; in an unsorted
    // list it could miss an entry and hand back the original.
    std::sort(m_objects.begin(), m_objects.end());
    std::sort(m_components.begin(), m_components.end());
}

std::vector<std::pair<std::type_index, ObjectCloner::Entry>>& ObjectCloner::Entries() {
    // Built on first use, so a Register call during static initialisation elsewhere finds a
    // constructed list.
    static std::vector<std::pair<std::type_index, Entry>> entries;
    return entries;
}

const ObjectCloner::Entry* ObjectCloner::Find(const std::type_info& type) {
    // Matches the exact dynamic type: a class derived from a registered one needs its own copier.
    for (const auto& [known, entry] : Entries())
        if (known == type) return &entry;
    return nullptr;
}

bool ObjectCloner::CanClone(const GameObject& original) {
    for (const auto& component : original.Components()) {
        const Component* c = component.get();
        if (c != original.transform() && !Find(typeid(*c))) return false;
    }
    for (int i = 0; i < original.childCount(); ++i)
        if (!CanClone(*original.GetChild(i))) return false;
    return true;
}

GameObject* ObjectCloner::Clone(const GameObject& original, GameObject* parent, bool rootActive, Missing missing) {
    // Checked before anything is created, so a refusal leaves no half-made branch behind.
    if (missing == Missing::Refuse && !CanClone(original)) return nullptr;
    std::vector<Pair> pairs;
    CloneMap map;
    // Room for a block of the board at one allocation each; larger trees grow as they must.
    pairs.reserve(16);
    map.m_objects.reserve(16);
    map.m_components.reserve(32);
    // Made inactive first, so nothing under it wakes before every field is in.
    GameObject* root = GameObject::Create(original.GetName(), parent);
    if (!root) return nullptr;
    root->SetActive(false);
    root->SetTag(original.tag());
    Transform* t = root->transform();
    t->SetLocalPosition(original.transform()->localPosition());
    t->SetLocalRotation(original.transform()->localRotation());
    t->SetLocalScale(original.transform()->localScale());
    map.m_objects.emplace_back(&original, root);
    pairs.push_back({&original, root});
    // CopyTree starts below the root because it would give the root the original's active flag at
    // once; the children can take theirs under an inactive root.
    for (int i = 0; i < original.childCount(); ++i) CopyTree(*original.GetChild(i), root, pairs, map.m_objects);

    struct Made {
        const Component* original;
        Component* copy;
        const Entry* entry;
    };
    std::vector<Made> made;
    made.reserve(32);
    static std::set<std::string> reported;
    for (const Pair& pair : pairs) {
        for (const auto& component : pair.original->Components()) {
            const Component* c = component.get();
            // Every object has its transform from the start; its values went over with the tree.
            if (c == pair.original->transform()) continue;
            const Entry* entry = Find(typeid(*c));
            if (!entry) {
                if (reported.insert(c->TypeName()).second)
                    Log::Warning("ObjectCloner: no copier for component " + c->TypeName() + " (on " +
                                 pair.original->Path() + "); the copy goes without it");
                continue;
            }
            // Creation is kept apart from copying because a component on the root may point at one
            // on a grandchild, whose copy must be in the map before the root's fields are filled.
            Component* copy = entry->create(*pair.copy);
            map.m_components.emplace_back(c, copy);
            made.push_back({c, copy, entry});
        }
    }
    map.Sort();
    for (const Made& m : made) {
        m.entry->copy(*m.original, *m.copy, map);
        m.copy->SetEnabled(m.original->enabled());
    }
    root->SetActive(rootActive);
    return root;
}

}  // namespace engine
