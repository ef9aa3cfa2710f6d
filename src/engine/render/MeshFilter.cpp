/*
 * Resolves the "mesh" field to a shared built-in mesh; when the field is absent or the name
 * unknown, the filter keeps the mesh it had.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Log.h"
#include "engine/render/BuiltinMeshes.h"
#include "engine/render/Mesh.h"
#include "engine/res/PropertyReader.h"

namespace engine {

void MeshFilter::Deserialize(const PropertyReader& reader) {
    if (!reader.Has("mesh")) return;
    const std::string name = reader.GetString("mesh");
    if (auto mesh = BuiltinMeshes::Get(name))
        m_mesh = std::move(mesh);
    else
        Log::Warning(reader.Context() + ": unknown mesh \"" + name + "\"");
}

}  // namespace engine
