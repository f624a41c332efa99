#pragma once

#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

namespace Radir
{
class Material;
}

// A camera's own sky: while enabled on the camera's game object, its material replaces the
// render settings' skybox material for that camera.
class Skybox : public Behaviour
{
    RADIR_OBJECT_CLASS(Skybox, Behaviour, 45)

public:
    Skybox(MemoryLabel label, ObjectCreationMode mode);

    // The camera asks for the component when it draws its sky; there is nothing to register.
    void AddToManager() override { }
    void RemoveFromManager() override { }

    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Material, "m_Material");
    }

    PPtr<Radir::Material> m_Material;
};

// The component's material, or null when it does not resolve.
Radir::Material* GetSkyboxComponentMaterial(const Skybox& skybox);
