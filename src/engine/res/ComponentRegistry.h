#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Maps the component type names that template and scene files use to factories. Types register
// once per process, usually from their own .cpp:
//   const engine::ComponentRegistration<ReferenceCollector> kRegistration("ReferenceCollector");
// Such a registration runs when the type's object file is linked, which it is as soon as any code
// uses the type; a type that only data files name registers explicitly with Register<T>.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static bool Register(const std::string& typeName) {
        return RegisterFactory(typeName, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    // The first registration of a name stays; a second one returns false. Nothing is logged,
    // since registrations run before main, when the log may not exist yet.
    static bool RegisterFactory(const std::string& typeName, Factory factory);
    static bool IsRegistered(std::string_view typeName);
    // Null for a name nobody registered.
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static std::vector<std::string> RegisteredNames();
};

template <class T>
struct ComponentRegistration {
    explicit ComponentRegistration(const char* typeName) { ComponentRegistry::Register<T>(typeName); }
};

}  // namespace engine
