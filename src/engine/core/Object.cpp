/*
 * Numbers objects from an atomic counter and flips their shared liveness token on destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object() : m_instanceId(g_nextInstanceId++), m_alive(std::make_shared<bool>(true)) {}

Object::~Object() { *m_alive = false; }

}  // namespace engine
