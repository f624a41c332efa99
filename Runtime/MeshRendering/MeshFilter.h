#pragma once

#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

// Names the mesh of a game object and hands it to the object's MeshRenderer (after loading, on
// every change, and whenever a component is added, so a renderer added later gets it too). It
// owns no geometry and draws nothing.
//
// Threads: main thread.
class MeshFilter : public Radir::Component
{
    RADIR_OBJECT_CLASS(MeshFilter, Radir::Component, 33)

public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    void SetMesh(Mesh* mesh) { SetMeshID(mesh != nullptr ? mesh->GetInstanceID() : 0); }
    void SetMeshID(InstanceID id);
    InstanceID GetMeshID() const { return m_Mesh.GetInstanceID(); }
    Mesh* GetMesh() const { return m_Mesh; }
    void AssignMeshToRenderers();

private:
    PPtr<Mesh> m_Mesh;
};

template<class TransferFunction> void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}
