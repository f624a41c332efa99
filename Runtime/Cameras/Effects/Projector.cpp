/*
 * Draws a material's passes again over the visible renderers inside a projector's frustum.
 * AddToManager registers the projector at a render queue, and the render manager then calls
 * RenderRenderable, which builds the matrices from the transform and the clip settings, culls the
 * camera's visible nodes against the projector's own frustum and redraws the rest.
 * CheckConsistency keeps the settings in a range the projection can work with. m_RenderQueue ties
 * registration and removal together: -1 means there is nothing to remove.
 */
#include "Runtime/Cameras/Effects/Projector.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"

#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(Projector)
RADIR_IMPLEMENT_RUN_TRANSFER(Projector)

namespace
{
// Used for a material whose queue is exactly 2000, and also when no material is set.
constexpr int kProjectorQueueAfterOpaque = 2501;

int ProjectorBuiltinMatrix(const char* name)
{
    // Stays -1 if the lookup sets no index; SetProjectorMatrix then skips the write.
    int index = -1;
    FindBuiltinMatrix(name, index);
    return index;
}

void SetProjectorMatrix(GfxDevice& device, int index, const Matrix4x4f& value)
{
    if (index >= 0)
        device.GetBuiltinParams().matrices[index] = value;
}

Matrix4x4f MultiplyProjector(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(a, b, result);
    return result;
}

// A matrix whose first row is the given one, the others zero.
Matrix4x4f RowMatrix(float x, float y, float z, float w)
{
    Matrix4x4f row;
    for (int i = 0; i < 16; ++i)
        row.GetPtr()[i] = 0.0f;
    // Multiplied with a point, this gives the dot product with the row in x and 0 in y, z and w.
    row.Get(0, 0) = x;
    row.Get(0, 1) = y;
    row.Get(0, 2) = z;
    row.Get(0, 3) = w;
    return row;
}

float AwayFromZero(float value)
{
    // Keeps the sign and moves only tiny values: -1e-9 becomes -1e-8, and 0 becomes 1e-8. Negative
    // settings stay allowed.
    if (std::fabs(value) >= 1e-8f)
        return value;
    return value < 0.0f ? -1e-8f : 1e-8f;
}

bool SlotIgnoresProjectors(const BaseRenderer& renderer, int slot)
{
    // If the material, its shader or the runtime shader is missing, the answer is false and the
    // slot still receives the projection.
    const auto* material
        = Object::DynamicCast<Radir::Material>(Object::IDToPointer(renderer.GetMaterialInstanceID(slot)));
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const ShaderDef::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr && runtime->ignoreProjector;
}
} // namespace

Projector::Projector(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

void Projector::InitializeClass()
{
    // Data saved under the first name is read into the field now called by the second. The second
    // name must match the string Transfer uses, so a rename there has to be followed here.
    TypeTreeReadTransfer::RegisterFieldRename("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    TypeTreeReadTransfer::RegisterFieldRename("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

void Projector::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Orthographic)
    {
        // An orthographic range may be negative or start behind the projector; it just must not
        // vanish, because the clip matrix divides by it. Near 5 and far 5 give far 5.01.
        const float range = m_FarClipPlane - m_NearClipPlane;
        if (std::fabs(range) < 0.01f)
            m_FarClipPlane = m_NearClipPlane + (range < 0.0f ? -0.01f : 0.01f);
    }
    else
    {
        // Near is fixed first because far is measured from it: near 0 and far 0 become 0.01 and
        // 0.02.
        m_NearClipPlane = std::max(m_NearClipPlane, 0.01f);
        m_FarClipPlane = std::max(m_FarClipPlane, m_NearClipPlane + 0.01f);
    }
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

void Projector::AddToManager()
{
    // Removing first makes a repeated call safe from double registration, and picks up a changed
    // material queue. It also leaves m_RenderQueue at -1 if there is no render manager.
    RemoveFromManager();
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    const Radir::Material* material = DereferencePPtr(m_Material);
    int queue = material != nullptr ? material->GetActualRenderQueue() : kProjectorQueueAfterOpaque;
    // Only this exact value moves: 2000 becomes 2501, while 2450 and 3000 stay as they are.
    if (queue == 2000)
        queue = kProjectorQueueAfterOpaque;
    manager->AddCameraRenderable(this, queue);
    m_RenderQueue = queue;
}

void Projector::RemoveFromManager()
{
    if (m_RenderQueue == -1)
        return;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCameraRenderable(this);
    m_RenderQueue = -1;
}

Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
        projection.SetOrtho(-m_OrthographicSize * m_AspectRatio, m_OrthographicSize * m_AspectRatio,
            -m_OrthographicSize, m_OrthographicSize, m_NearClipPlane, m_FarClipPlane);
    else
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return projection;
}

void Projector::SetupProjectorMatrices(
    Matrix4x4f& projector, Matrix4x4f& distance, Matrix4x4f& clip, Matrix4x4f& viewProjection) const
{
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // Scale is left out, so scaling the object does not stretch the projection or its distances.
    const Matrix4x4f world = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
    Matrix4x4f flip;
    // The transform faces along positive z, while the projection looks along negative z.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4f half;
    half.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    Matrix4x4f offset;
    offset.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
    const Matrix4x4f projection = GetProjectionMatrix();
    // Read right to left for a point: into local space, halve x and y, flip z, project, then add
    // 0.5 * w. As the projection is symmetric, halving before it equals halving after it, so the
    // divide by w maps -1..1 to 0..1: an edge at 1 lands on 0.5 + 0.5 = 1.
    projector = MultiplyProjector(
        MultiplyProjector(MultiplyProjector(MultiplyProjector(offset, projection), flip), half), world);
    // The unflipped local z over the far plane: with far 100, a point 25 units ahead gives 0.25 in
    // x.
    distance = MultiplyProjector(RowMatrix(0.0f, 0.0f, 1.0f / m_FarClipPlane, 0.0f), world);
    const float range = m_FarClipPlane - m_NearClipPlane;
    // Runs from 0 at the near plane to 1 at the far plane: with near 10 and far 110, a point at 60
    // gives 60 / 100 - 10 / 100 = 0.5.
    clip = MultiplyProjector(RowMatrix(0.0f, 0.0f, 1.0f / range, -m_NearClipPlane / range), world);
    // Leaves out the halving and the offset, because the frustum planes are extracted from
    // ordinary clip space.
    viewProjection = MultiplyProjector(MultiplyProjector(projection, flip), world);
}

namespace
{
int FirstSubShaderPassCount(const Radir::Material& material)
{
    const Shader* shader = material.GetShader();
    const ShaderDef::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // A count of 0 makes RenderRenderable's pass loop draw nothing.
    if (runtime == nullptr || runtime->subShaders.empty())
        return 0;
    return int(runtime->subShaders[0]->passes.size());
}
} // namespace

void Projector::RenderRenderable(const CullingOutput& output, ShaderPassContext& context)
{
    Radir::Material* material = DereferencePPtr(m_Material);
    RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    // The projector's own layer must be visible to the camera; the layers of the receiving
    // renderers are tested separately below.
    if (material == nullptr || output.replacementShader != nullptr || camera == nullptr || gameObject == nullptr
        || (camera->GetCullingMask() & gameObject->GetLayerMask()) == 0)
        return;
    GfxDevice& device = *GetGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    ProjectorRecord record;
    record.material = material;
    record.passCount = FirstSubShaderPassCount(*material);
    SetupProjectorMatrices(record.projector, record.distance, record.clip, record.viewProjection);
    Plane planes[kPlaneFrustumCount];
    ExtractFrustumPlanes(record.viewProjection, planes);
    // Looked up once, on the first render that gets this far, and kept for all projectors.
    static const int projectorIndex = ProjectorBuiltinMatrix("_Projector");
    static const int distanceIndex = ProjectorBuiltinMatrix("_ProjectorDistance");
    static const int clipIndex = ProjectorBuiltinMatrix("_ProjectorClip");

    for (const VisibleNode& node : output.visibleNodes)
    {
        BaseRenderer* renderer = node.renderer;
        // A set bit in m_IgnoreLayers excludes that layer: a renderer on layer 8 is skipped if bit
        // 256 is set. Masking with 31 keeps the shift within the 32 bits.
        if (renderer == nullptr || !IntersectAABBFrustum(node.worldBounds, planes)
            || (m_IgnoreLayers & (1u << (uint32_t(renderer->GetLayer()) & 31u))) != 0)
            continue;
        // Has to come before GetWorldMatrix, or the matrices below could be built from an outdated
        // placement.
        if (renderer->IsTransformDirty() || renderer->IsBoundsDirty())
            renderer->UpdateTransformInfo();
        const Matrix4x4f& rendererWorld = renderer->GetWorldMatrix();
        // Including the renderer's world matrix lets the matrices take object-space vertices
        // directly, so they must be set anew for each renderer before its passes.
        SetProjectorMatrix(device, projectorIndex, MultiplyProjector(record.projector, rendererWorld));
        SetProjectorMatrix(device, distanceIndex, MultiplyProjector(record.distance, rendererWorld));
        SetProjectorMatrix(device, clipIndex, MultiplyProjector(record.clip, rendererWorld));
        SetObjectMatrixOnDevice(rendererWorld, renderer->GetTransformType());
        for (int pass = 0; pass < record.passCount; ++pass)
        {
            const VertexChannelBinding* channels = SetMaterialPass(*record.material, pass, context);
            if (channels == nullptr)
                continue;
            // The pass comes from the projector's material; the renderer's own materials only
            // decide whether a slot is left out.
            for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            {
                if (!SlotIgnoresProjectors(*renderer, slot))
                    renderer->Render(int(renderer->GetSubsetIndex(slot)), *channels);
            }
        }
    }
    // The loop has changed the object matrix per renderer, so the state from before it is restored
    // for whatever draws next.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
