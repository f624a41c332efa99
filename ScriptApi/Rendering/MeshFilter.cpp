/*
 * Publishes a sealed component whose one method hands a mesh, null included, to the native mesh
 * filter through an internal call.
 */
#include "ScriptApi/Rendering/MeshFilter.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void MeshFilter::set_mesh(Mesh* value)
{
    RADIR_INTERNAL_CALL(void (*)(MeshFilter*, Mesh*), "RadirEngine.MeshFilter::set_mesh(RadirEngine.Mesh)")
    (this, value);
}

RADIR_MANAGED_CLASS(MeshFilter, Component, "RadirEngine", "MeshFilter")
{
    builder.Sealed();
    RADIR_METHOD(set_mesh);
}
} // namespace RadirEngine
