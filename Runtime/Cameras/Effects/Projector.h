#pragma once

#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

namespace Radir
{
class Material;
}

// What one render of a projector works with: its four matrices, the material and the pass count
// of the material shader's first subshader (whatever subshader is active).
struct ProjectorRecord
{
    Matrix4x4f projector;
    Matrix4x4f distance;
    Matrix4x4f clip;
    Matrix4x4f viewProjection;
    Radir::Material* material = nullptr;
    int passCount = 0;
};

// A slide projector: the material's passes drawn again over every visible renderer inside the
// projector's frustum, with matrices that map the renderer's vertices into the projector's
// texture space. While enabled it is a renderable of every camera at its material's render
// queue (2000 becomes 2501, after the opaque geometry), fixed when it was enabled.
class Projector : public Behaviour, public Renderable
{
    RADIR_OBJECT_CLASS(Projector, Behaviour, 119)

public:
    static constexpr int kClassVersion = 2;

    Projector(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void RenderRenderable(const CullingOutput& output, ShaderPassContext& context) override;

    Matrix4x4f GetProjectionMatrix() const;
    // The projector, distance, clip and view-projection matrices of the current placement.
    void SetupProjectorMatrices(
        Matrix4x4f& projector, Matrix4x4f& distance, Matrix4x4f& clip, Matrix4x4f& viewProjection) const;
    int GetRegisteredRenderQueue() const { return m_RenderQueue; }

    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    PPtr<Radir::Material> m_Material;
    uint32_t m_IgnoreLayers = 0;

private:
    int m_RenderQueue = -1; // -1 while not registered
};

struct ProjectorLayerMaskProxy
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(bits, "m_Bits", 0x400001);
    }
};

template<class TransferFunction> void Projector::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", 0x800);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", 0x800);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", 0x800);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", 0x800);
    ProjectorLayerMaskProxy ignore {m_IgnoreLayers};
    transfer.Transfer(ignore, "m_IgnoreLayers");
}
