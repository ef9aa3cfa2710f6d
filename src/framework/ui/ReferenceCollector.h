#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "framework/ui/ReferenceCollectorData.h"

namespace Vudura {

// The named references of a view's template, so a view finds its controls by key instead of by
// path. In a template:
//   {"type": "ReferenceCollector", "properties": {"data": [
//       {"key": "BtnStart", "sceneObject": "Panel/BtnStart"},
//       {"key": "LevelText", "sceneObject": "Panel/Title:Text"}]}}
class ReferenceCollector : public engine::Component {
public:
    // In the order the template lists them.
    std::vector<ReferenceCollectorData> data;
    // Built from `data` once the component is loaded: the first record of a repeated key wins.
    std::unordered_map<std::string, engine::Ref<engine::Object>> dict;

    // The object of `key` as a T (a GameObject, or a component when the record names one);
    // null when the key is missing, its object is gone, or it is not a T.
    template <class T>
    T* Get(const std::string& key) const {
        return dynamic_cast<T*>(GetObject(key));
    }
    engine::Object* GetObject(const std::string& key) const;

    // Rebuilds `dict` from `data`; code that edits `data` calls it afterwards.
    void OnAfterDeserialize();

    std::string TypeName() const override { return "ReferenceCollector"; }
    void Deserialize(const engine::PropertyReader& reader) override;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Vudura
