/*
 * Marks a graphic for rebuild when an effect on it changes, and adapts the mesh form of ModifyMesh
 * to the builder form. The enable, disable and animation callbacks all end in MarkGraphicDirty,
 * which finds the graphic through GetGraphic. ModifyMesh on a mesh loads a builder, dispatches to
 * the effect's own override and writes the result back.
 */
#include "ScriptApi/Widgets/Graphics/MeshEffectBase.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/ObsoleteAttribute.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
namespace
{
using MeshForm = void (IMeshModifier::*)(Mesh*);
using BuilderForm = void (IMeshModifier::*)(VertexHelper*);

// Releases the builder on every way out of the effect.
struct ReleaseOnExit
{
    // Must not be null, because the destructor calls straight through it.
    VertexHelper* helper;
    ~ReleaseOnExit() { helper->Release(); }
};
} // namespace

// Implementers supply the behaviour; this body only gives the abstract slot an address to register
// and dispatch by, and raises if it is ever run.
void IMeshModifier::ModifyMesh(Mesh*)
{
    managed::RaiseMissingMethod("ModifyMesh");
}

void IMeshModifier::ModifyMesh(VertexHelper*)
{
    managed::RaiseMissingMethod("ModifyMesh");
}

// Dispatches on the modifier's runtime type. The cast picks which ModifyMesh overload names the
// slot.
void IMeshModifier::ModifyMeshOf(managed::Object* modifier, Mesh* mesh)
{
    managed::CallVirtual<static_cast<MeshForm>(&IMeshModifier::ModifyMesh)>(modifier, mesh);
}

void IMeshModifier::ModifyMeshOf(managed::Object* modifier, VertexHelper* helper)
{
    managed::CallVirtual<static_cast<BuilderForm>(&IMeshModifier::ModifyMesh)>(modifier, helper);
}

Graphic* BaseMeshEffect::GetGraphic()
{
    // A failed lookup is not remembered: GetComponent runs again on the next call, and the result
    // may still be empty, so callers test it.
    if (!RadirEngine::Object::op_Implicit(m_Graphic))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

void BaseMeshEffect::MarkGraphicDirty()
{
    Graphic* graphic = GetGraphic();
    if (RadirEngine::Object::op_Implicit(graphic))
        Graphic::MarkVerticesDirtyOf(graphic);
}

void BaseMeshEffect::OnEnable()
{
    MarkGraphicDirty();
}

void BaseMeshEffect::OnDisable()
{
    MarkGraphicDirty();
}

void BaseMeshEffect::OnDidApplyAnimationProperties()
{
    MarkGraphicDirty();
}

void BaseMeshEffect::ModifyMesh(Mesh* mesh)
{
    VertexHelper* helper = VertexHelper::NewFromMesh(mesh);
    // Declared only once the builder exists, so a null mesh raises in NewFromMesh with nothing to
    // release.
    ReleaseOnExit release {helper};
    // Calling the overload directly would run this class's raising body, so the call goes through
    // virtual dispatch. If the effect throws, FillMesh is skipped.
    IMeshModifier::ModifyMeshOf(this, helper);
    helper->FillMesh(mesh);
}

void BaseMeshEffect::ModifyMesh(VertexHelper*)
{
    managed::RaiseMissingMethod("ModifyMesh");
}

RADIR_MANAGED_INTERFACE(IMeshModifier, kWidgetsNamespace, "IMeshModifier")
{
    RADIR_METHOD_AS("ModifyMesh", static_cast<MeshForm>(&IMeshModifier::ModifyMesh)).Abstract();
    RADIR_METHOD_AS("ModifyMesh", static_cast<BuilderForm>(&IMeshModifier::ModifyMesh)).Abstract();
}

RADIR_MANAGED_CLASS(BaseMeshEffect, ComponentBase, kWidgetsNamespace, "BaseMeshEffect")
{
    builder.Abstract();
    builder.AddInterface<IMeshModifier>();
    // Only a cache that GetGraphic refills on demand, so it is kept out of saved data.
    RADIR_FIELD(m_Graphic).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetGraphic).Family();
    RADIR_METHOD(OnEnable).Family().Override();
    RADIR_METHOD(OnDisable).Family().Override();
    RADIR_METHOD(OnDidApplyAnimationProperties).Family().Override();
    RADIR_METHOD_AS("ModifyMesh", static_cast<void (BaseMeshEffect::*)(Mesh*)>(&BaseMeshEffect::ModifyMesh)).Virtual();
    RADIR_METHOD_AS("ModifyMesh", static_cast<void (BaseMeshEffect::*)(VertexHelper*)>(&BaseMeshEffect::ModifyMesh))
        .Abstract();
}

RADIR_MANAGED_CLASS(BaseVertexEffect, managed::Object, kWidgetsNamespace, "BaseVertexEffect")
{
    builder.Abstract();
    builder.AddAttribute<managed::ObsoleteAttribute>(&managed::MakeObsolete<&BaseVertexEffect::kObsolete>);
}
} // namespace RadirEngine::UI
