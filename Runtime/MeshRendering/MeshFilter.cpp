/*
 * Pushes the filter's mesh ID to the MeshRenderer on the same game object. Loading and an added
 * component go through AssignMeshToRenderers, which compares the IDs first; SetMeshID stores the
 * new ID and writes it straight through. Without a renderer the ID waits in the filter.
 */
#include "Runtime/MeshRendering/MeshFilter.h"

#include "Runtime/MeshRendering/MeshRenderer.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

RADIR_IMPLEMENT_OBJECT_CLASS(MeshFilter)
RADIR_IMPLEMENT_RUN_TRANSFER(MeshFilter)

namespace
{
void MeshFilterComponentAdded(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderers();
}

// Exactly a MeshRenderer: renderers derived from it under other class ids draw their own meshes.
MeshRenderer* FindMeshRenderer(const Radir::Component& component)
{
    const Radir::GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<MeshRenderer*>(gameObject->GetComponentExactClass(MeshRenderer::kClassID));
}
} // namespace

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
{
}

MeshFilter::~MeshFilter() = default;

void MeshFilter::InitializeClass()
{
    // Data saved under the field name m_LodMesh is read into m_Mesh.
    TypeTreeReadTransfer::RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    RegisterMessageCallback(kClassID, kDidAddComponent, &MeshFilterComponentAdded, Radir::Component::kClassID);
}

void MeshFilter::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    AssignMeshToRenderers();
}

void MeshFilter::SetMeshID(InstanceID id)
{
    m_Mesh.SetInstanceID(id);
    if (MeshRenderer* renderer = FindMeshRenderer(*this))
        renderer->SetSharedMeshID(id);
}

void MeshFilter::AssignMeshToRenderers()
{
    MeshRenderer* renderer = FindMeshRenderer(*this);
    // The message arrives for added components of other kinds too, so an equal ID is skipped and
    // the renderer's cached mesh is left alone.
    if (renderer != nullptr && renderer->GetSharedMeshID() != m_Mesh.GetInstanceID())
        renderer->SetSharedMeshID(m_Mesh.GetInstanceID());
}
