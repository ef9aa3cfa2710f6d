/*
 * Converts the JSON of a scene object, with its components and children, into a TemplateNode tree.
 * Parse resets the output and ParseNode fills it, calling itself for each child with a longer
 * context so that log lines show the place in the tree. A wrong or unknown key is logged and the
 * default stays. A node that is not a block, or one nested too deep, returns false up through all
 * its parents and ends the read.
 */
#include "engine/res/TemplateNode.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// Deeper than any screen needs; it stops a runaway file from exhausting the stack.
constexpr int MAX_DEPTH = 128;

bool ParseNode(const TemplateNode::Json& json, const std::string& context, TemplateNode& out, int depth) {
    using Json = TemplateNode::Json;
    // The root has depth 0, so a node 128 steps below it is still read and one 129 steps below
    // ends the read.
    if (depth > MAX_DEPTH) {
        Log::Error(context + ": objects nest deeper than " + std::to_string(MAX_DEPTH) + " levels");
        return false;
    }
    if (!json.is_object()) {
        Log::Error(context + ": an object should be a JSON block");
        return false;
    }
    const std::string where = context;
    // A missing key keeps the field's default silently, a wrong type keeps it with a warning.
    // `has` is set only once a text is stored: "name": 5 leaves the name "GameObject" and hasName
    // false.
    auto text = [&](const char* key, std::string& field, bool* has) {
        auto it = json.find(key);
        if (it == json.end()) return;
        if (!it->is_string()) {
            Log::Warning(where + ": \"" + key + "\" should be a text");
            return;
        }
        field = it->get<std::string>();
        if (has) *has = true;
    };
    text("include", out.include, nullptr);
    text("name", out.name, &out.hasName);
    text("tag", out.tag, nullptr);
    // hasActive records that the file gave a value, which the default of true would not show.
    if (auto it = json.find("active"); it != json.end()) {
        if (it->is_boolean()) {
            out.active = it->get<bool>();
            out.hasActive = true;
        } else {
            Log::Warning(where + ": \"active\" should be true or false");
        }
    }
    if (auto it = json.find("transform"); it != json.end()) {
        if (it->is_object())
            out.transform = *it;
        else
            Log::Warning(where + ": \"transform\" should be a block");
    }
    // Names build up a path: context "Hall", root "Panel" and child "Btn" give "Hall/Panel/Btn". A
    // node without a name adds nothing. This has to come after the name is read.
    const std::string self = context + (out.hasName ? "/" + out.name : std::string());
    if (auto it = json.find("components"); it != json.end()) {
        if (!it->is_array()) Log::Warning(self + ": \"components\" should be a list");
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            const Json& c = (*it)[i];
            const std::string at = self + " component " + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                Log::Warning(at + ": needs a \"type\"");
                continue;
            }
            // Starts enabled with an empty property block; a missing or mistyped key leaves those
            // values.
            TemplateNode::ComponentData data;
            data.type = c["type"].get<std::string>();
            if (c.contains("enabled")) {
                if (c["enabled"].is_boolean())
                    data.enabled = c["enabled"].get<bool>();
                else
                    Log::Warning(at + ": \"enabled\" should be true or false");
            }
            if (c.contains("properties")) {
                if (c["properties"].is_object())
                    data.properties = c["properties"];
                else
                    Log::Warning(at + ": \"properties\" should be a block");
            }
            // Catches a property written beside "type" instead of inside "properties"; its value
            // is not stored.
            for (const auto& [key, value] : c.items())
                if (key != "type" && key != "enabled" && key != "properties")
                    Log::Warning(at + " (" + data.type + "): unknown key \"" + key +
                                 "\" (properties go in \"properties\")");
            out.components.push_back(std::move(data));
        }
    }
    if (auto it = json.find("children"); it != json.end()) {
        if (!it->is_array()) Log::Warning(self + ": \"children\" should be a list");
        for (size_t i = 0; it->is_array() && i < it->size(); ++i) {
            TemplateNode child;
            // One unreadable child fails its parent as well, and `out` may then be partly filled.
            if (!ParseNode((*it)[i], self, child, depth + 1)) return false;
            out.children.push_back(std::move(child));
        }
    }
    static const char* const KNOWN[] = {"include", "name", "tag", "active", "transform", "components", "children"};
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (const char* k : KNOWN) known = known || key == k;
        if (!known) Log::Warning(self + ": unknown key \"" + key + "\"");
    }
    // This is a warning only: the components and children stay in the node. "tag" is looked up in
    // the JSON because the field is "Untagged" by default and cannot show whether the file set it.
    if (!out.include.empty() && (!out.components.empty() || !out.children.empty() || json.contains("tag")))
        Log::Warning(self + ": an include takes only \"name\", \"active\" and \"transform\"; the rest is ignored");
    return true;
}

}  // namespace

bool TemplateNode::Parse(const Json& json, const std::string& context, TemplateNode& out) {
    // ParseNode writes just the keys it finds and appends to the lists, so values left from an
    // earlier use would otherwise survive.
    out = TemplateNode();
    return ParseNode(json, context, out, 0);
}

}  // namespace engine
