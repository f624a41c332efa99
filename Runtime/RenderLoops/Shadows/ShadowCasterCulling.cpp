/*
 * Turns the gathered render nodes into a list of shadow casters and sets up the light's view and
 * projection matrices. CullShadowCasters is the entry point, run as a job or called directly, and
 * exchanges everything through the job header. It copies the light first, then collects drawable
 * parts and bounds, and finally branches by light type: directional lights fit cascades, point
 * lights get six cube faces and spot lights one projection. The matrix setup depends on the copied
 * light values and, for cascades, on the caster bounds.
 */
#include "Runtime/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Cameras/Lights/LightCulling.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/CoreServices/Math/Geometry/Intersection.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Materials/SharedMaterialData.h"
#include "Runtime/RenderLoops/Shadows/ShadowCascades.h"
#include "Runtime/RenderLoops/Shadows/ShadowMapJobHeader.h"

#include <algorithm>

namespace
{
// Rows of each cube face's view, in face order +x, -x, +y, -y, +z, -z.
constexpr float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}},
    {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// Both corners have to be added, since a single one would not cover the box.
void Grow(MinMaxAABB& box, const AABB& bounds)
{
    box.Encapsulate(bounds.GetMin());
    box.Encapsulate(bounds.GetMax());
}

// Copies what the later steps read from the light into the job. The axes are normalised because
// scale in the light's transform would distort the fit, with fixed unit axes as fallback for
// degenerate ones.
void CopyLight(ShadowMapJobHeader& job)
{
    const SharedLightData& light = *job.activeLight->data;
    job.lightPosition = light.m_LocalToWorld.GetPosition();
    job.lightDirection = NormalizeSafe(light.m_LocalToWorld.GetAxisZ(), Vector3f(0.0f, 0.0f, 1.0f));
    job.lightAxes[0] = NormalizeSafe(light.m_LocalToWorld.GetAxisX(), Vector3f(1.0f, 0.0f, 0.0f));
    job.lightAxes[1] = NormalizeSafe(light.m_LocalToWorld.GetAxisY(), Vector3f(0.0f, 1.0f, 0.0f));
    job.lightType = light.m_Type;
    job.range = light.m_Range;
    job.shadowType = light.m_Shadows.m_Type;
    job.bias = light.m_Shadows.m_Bias;
    job.normalBias = light.m_Shadows.m_NormalBias;
    job.shadowNearPlane = light.m_Shadows.m_NearPlane;
}

// Appends the parts of node i that draw into the map; answers whether there was any.
bool AddCasterParts(ShadowMapJobHeader& job, int i)
{
    const RenderNode& node = job.renderNodes.GetNode(i);
    const RenderNodeMaterial* materials = job.renderNodes.GetMaterials(node);
    const uint32_t* subsets = job.renderNodes.GetSubsets(node);
    Shader* replacement = job.cullData.replacementShader;
    const size_t first = job.parts.size();
    for (int m = 0; m < node.materialCount; ++m)
    {
        const SharedMaterialData* material = materials[m].sharedMaterial;
        if (material == nullptr || material->shader == nullptr)
            continue;
        Shader* shader = replacement != nullptr ? replacement : material->shader;
        // With a replacement shader, the material's own shader and tag decide which replacement
        // subshader applies. A negative index means the material is not drawn.
        const int subShader = GetReplacementSubShaderIndex(
            *material->shader, replacement, job.cullData.replacementTag, materials[m].tagValue);
        int passIndex = 0;
        if (subShader < 0 || shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
            continue;
        ShadowCasterPartData part;
        // Without a subset table, material m draws subset m. The index is kept when an earlier
        // material is skipped: if the second of three has no shadow caster pass, the parts carry
        // subsets 0 and 2.
        part.subsetIndex = subsets != nullptr ? int32_t(subsets[m]) : m;
        part.subShaderIndex = subShader;
        part.shader = shader;
        part.material = material;
        job.parts.push_back(part);
    }
    return job.parts.size() > first;
}

// One percent of the range, at most 0.1, unless the light's own near plane is larger. Range 5
// gives 0.05 and range 50 gives 0.1; a near plane of 0.2 wins over both.
float ShadowNear(const ShadowMapJobHeader& job)
{
    return std::max(std::min(job.range * 0.01f, 0.1f), job.shadowNearPlane);
}

// Six 90 degree square views around the light cover all directions without gaps. The far plane
// lies 1% past the range, so surfaces right at the limit are not clipped.
void SetupPointLightFaces(ShadowMapJobHeader& job)
{
    const float near = ShadowNear(job);
    const float far = job.range * 1.01f;
    Matrix4x4f translate;
    translate.SetTranslate(-job.lightPosition);
    for (int i = 0; i < 6; ++i)
    {
        const float(&rows)[3][3] = kCubeFaceRows[i];
        Matrix4x4f axes;
        axes.SetRowsFromAxes(Vector3f(rows[0][0], rows[0][1], rows[0][2]), Vector3f(rows[1][0], rows[1][1], rows[1][2]),
            Vector3f(rows[2][0], rows[2][1], rows[2][2]));
        // The translation applies first, so the face axes rotate around the light and not around
        // the world origin.
        MultiplyMatrices4x4(axes, translate, job.faceView[i]);
        // A view looks down its negative third row: the first face has (-1, 0, 0) there and so
        // faces +x.
        job.faceDirection[i] = -Vector3f(rows[2][0], rows[2][1], rows[2][2]);
        job.faceProjection[i].SetPerspective(90.0f, 1.0f, near, far);
    }
}

void SetupSpotLight(ShadowMapJobHeader& job)
{
    const SharedLightData& light = *job.activeLight->data;
    Matrix4x4f worldToLight;
    worldToLight.SetPositionAndAxes(job.lightPosition, job.lightAxes[0], job.lightAxes[1], job.lightDirection);
    // Inverts the light-to-world transform in place; the input is a copy because the same matrix
    // receives the result.
    InvertMatrixAffine(Matrix4x4f(worldToLight), worldToLight);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    MultiplyMatrices4x4(flip, worldToLight, job.spotView);
    job.spotProjection.SetPerspectiveFromCotangent(light.m_SpotCotangent, ShadowNear(job), job.range);
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(job.spotProjection, job.spotView, viewProjection);
    // A spot light has a single map, so only matrix 0 is filled, with the texture bias already
    // applied.
    MultiplyMatrices4x4(GetShadowTextureBiasMatrix(), viewProjection, job.worldToShadow[0]);
}
} // namespace

void CullShadowCasters(void* userData)
{
    ShadowMapJobHeader& job = *static_cast<ShadowMapJobHeader*>(userData);
    CopyLight(job);
    const SceneCullingParameters& scene = *job.cullData.sceneCullParameters;
    MinMaxAABB outside;
    for (int i = 0; i < job.renderNodes.GetNodeCount(); ++i)
    {
        const RenderNode& node = job.renderNodes.GetNode(i);
        // The render node records which scene list and entry it came from, which leads back to its
        // bounds.
        const AABB& bounds = scene.nodeLists[node.listIndex].bounds[node.nodeIndex];
        const int64_t firstPart = int64_t(job.parts.size());
        if (!AddCasterParts(job, i))
            continue;
        ShadowCasterData caster;
        // Points into the scene's node list rather than copying, so those lists must outlive the
        // job's use of the casters.
        caster.worldBounds = &bounds;
        caster.lodFade = GetSceneNodeLODFade(scene.nodeLists[node.listIndex].nodes[node.nodeIndex], scene);
        caster.nodeIndex = i;
        caster.firstPart = firstPart;
        // The parts of one caster are contiguous, in the half-open range firstPart to endPart.
        caster.endPart = int64_t(job.parts.size());
        job.casters.push_back(caster);
        // A directional light fits to the casters the camera sees, or to all when it sees none.
        const bool inView
            = job.lightType == kShadowLightDirectional && IntersectAABBFrustum(bounds, job.cullData.cameraPlanes);
        Grow(inView ? job.casterBounds : outside, bounds);
    }
    // For other light types no caster counts as in view, so this takes the bounds of all casters.
    if (!job.casterBounds.IsValid())
        job.casterBounds = outside;
    // No matrices are set up in this case; the job keeps the values it was created with.
    if (job.casters.empty())
        return;
    if (job.lightType == kShadowLightDirectional)
        FitShadowCascades(job);
    else if (job.lightType == kShadowLightPoint)
        SetupPointLightFaces(job);
    else if (job.lightType == kShadowLightSpot)
        SetupSpotLight(job);
}
