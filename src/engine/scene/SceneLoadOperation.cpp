/*
 * Keeps the constructor and destructor out of line, because the unique_ptr members need Scene and
 * ObjectTreeBuilder complete to delete them.
 */
#include "engine/scene/SceneLoadOperation.h"

#include "engine/scene/Scene.h"

#include "engine/res/ObjectTreeBuilder.h"
#include "engine/res/SceneData.h"

namespace engine {

SceneLoadOperation::SceneLoadOperation(std::string name, std::shared_ptr<const SceneData> data, Completed completed)
    : m_name(std::move(name)), m_data(std::move(data)), m_completed(std::move(completed)) {}

SceneLoadOperation::~SceneLoadOperation() = default;

}  // namespace engine
