/*
 * Owns a stream's objects in the order they were added and indexes them by id with raw pointers
 * that live as long as the graph.
 */
#include "engine/serial/NrbfGraph.h"

namespace engine {

const NrbfObject* NrbfGraph::Find(std::int32_t id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

NrbfObject* NrbfGraph::FindMutable(std::int32_t id) {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

NrbfObject* NrbfGraph::Add(std::unique_ptr<NrbfObject> object) {
    NrbfObject* raw = object.get();
    // The index is tried first, so a duplicate id leaves both containers unchanged.
    if (!m_byId.emplace(raw->id, raw).second) return nullptr;
    m_objects.push_back(std::move(object));
    return raw;
}

}  // namespace engine
