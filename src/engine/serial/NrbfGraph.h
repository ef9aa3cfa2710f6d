#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/serial/NrbfObject.h"

namespace engine {

// Every object of one serialized stream, with references resolved, and the root the stream
// names.
class NrbfGraph {
public:
    const NrbfObject* Root() const { return m_root; }
    // The object of that id; null when there is none.
    const NrbfObject* Find(std::int32_t id) const;
    const std::vector<std::unique_ptr<NrbfObject>>& Objects() const { return m_objects; }
    // Library id -> assembly name.
    const std::map<std::int32_t, std::string>& Libraries() const { return m_libraries; }

    // For the reader. Add refuses (returns null) an id already taken.
    NrbfObject* Add(std::unique_ptr<NrbfObject> object);
    NrbfObject* FindMutable(std::int32_t id);
    void SetRoot(const NrbfObject* root) { m_root = root; }
    std::map<std::int32_t, std::string>& MutableLibraries() { return m_libraries; }

private:
    std::vector<std::unique_ptr<NrbfObject>> m_objects;
    std::map<std::int32_t, NrbfObject*> m_byId;
    std::map<std::int32_t, std::string> m_libraries;
    const NrbfObject* m_root = nullptr;
};

}  // namespace engine
