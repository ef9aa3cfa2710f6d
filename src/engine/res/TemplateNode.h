#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// One scene object as template and scene files describe it (docs/templates.md has the format):
//   {"name": "Panel", "tag": "Untagged", "active": true,
//    "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//    "components": [{"type": "ReferenceCollector", "enabled": true, "properties": {...}}],
//    "children": [...]}
// or a use of another template, with optional overrides:
//   {"include": "Prefabs/Common/Button", "name": "BtnStart", "active": false, "transform": {...}}
struct TemplateNode {
    using Json = nlohmann::ordered_json;

    struct ComponentData {
        std::string type;
        bool enabled = true;
        Json properties = Json::object();
    };

    std::string name = "GameObject";
    bool hasName = false;
    std::string tag = "Untagged";
    bool active = true;
    bool hasActive = false;
    Json transform;  // null when the node gives none
    std::vector<ComponentData> components;
    std::vector<TemplateNode> children;
    std::string include;  // non-empty: this node is the root of that template

    // Reads a node and its children. Mistakes that leave the rest readable (a mistyped key, a
    // component without a type) are logged with `context` and skipped; a node that is not a
    // block fails the whole read.
    static bool Parse(const Json& json, const std::string& context, TemplateNode& out);
};

}  // namespace engine
