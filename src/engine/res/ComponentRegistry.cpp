/*
 * Keeps one process-wide map from type name to factory, and makes components from it by name. All
 * the methods go through Factories(), which builds the map on first use. The map has no lock.
 */
#include "engine/res/ComponentRegistry.h"

#include <map>

#include "engine/scene/Component.h"

namespace engine {

namespace {

// Function-local, so registrations from other files' static initialisers find it built.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

bool ComponentRegistry::RegisterFactory(const std::string& typeName, Factory factory) {
    if (typeName.empty() || !factory) return false;
    // emplace leaves an existing entry alone, and its flag then reports false.
    return Factories().emplace(typeName, std::move(factory)).second;
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
    return Factories().find(typeName) != Factories().end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::RegisteredNames() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

}  // namespace engine
