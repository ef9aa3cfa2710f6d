/*
 * Loads the key and object records into a list, then indexes them by key for lookup.
 */
#include "framework/ui/ReferenceCollector.h"

#include "engine/res/PropertyReader.h"

namespace Vudura {

void ReferenceCollector::Deserialize(const engine::PropertyReader& reader) {
    data.clear();
    for (const engine::PropertyReader& item : reader.GetList("data"))
        data.push_back({item.GetString("key"), engine::Ref<engine::Object>(item.GetReference("sceneObject"))});
    OnAfterDeserialize();
}

void ReferenceCollector::OnAfterDeserialize() {
    dict.clear();
    // With keys A, B, A the list holds three records but the index two, since emplace leaves an
    // existing key alone.
    for (const ReferenceCollectorData& record : data) dict.emplace(record.key, record.sceneObject);
}

// A missing key and a destroyed object both give null.
engine::Object* ReferenceCollector::GetObject(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : it->second.Get();
}

}  // namespace Vudura
