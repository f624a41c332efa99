#pragma once

#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"

namespace RadirEngine
{
struct Mesh;
}

// The mesh-modifier interface and the base of the effects that rewrite a graphic's mesh.
namespace RadirEngine::UI
{
struct Graphic;
struct VertexHelper;

// Implemented by components that post-process the mesh of the graphic on their object.
struct IMeshModifier : managed::Object
{
    // The older form, on a mesh.
    void ModifyMesh(Mesh* mesh);
    void ModifyMesh(VertexHelper* helper);

    static void ModifyMeshOf(managed::Object* modifier, Mesh* mesh);
    static void ModifyMeshOf(managed::Object* modifier, VertexHelper* helper);
};
RADIR_MANAGED_TYPE(IMeshModifier);

// An effect marks its graphic's vertices dirty whenever it comes, goes or is animated, so the
// graphic rebuilds with (or without) it. Effects implement the builder form of ModifyMesh.
struct BaseMeshEffect : ComponentBase
{
    Graphic* m_Graphic;

    void Construct() { ComponentBase::Construct(); }

    Graphic* GetGraphic();
    void OnEnable();
    void OnDisable();
    void OnDidApplyAnimationProperties();
    // Round-trips the mesh through a builder, which is released even when the effect throws.
    void ModifyMesh(Mesh* mesh);
    void ModifyMesh(VertexHelper* helper);

private:
    void MarkGraphicDirty();
};
RADIR_MANAGED_TYPE(BaseMeshEffect);

// Obsolete and unused: effects derive from BaseMeshEffect.
struct BaseVertexEffect : managed::Object
{
    static constexpr const char* kObsolete = "Use BaseMeshEffect instead";
};
RADIR_MANAGED_TYPE(BaseVertexEffect);
} // namespace RadirEngine::UI
