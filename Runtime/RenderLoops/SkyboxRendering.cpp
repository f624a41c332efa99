/*
 * Chooses a camera's sky material and draws it centred on the camera. RenderSkybox sets the world
 * matrix, the projection and the light values, then DrawSkybox takes one of two paths: six passes
 * on six cube faces, or the subshader's passes on a sphere. Both meshes are built on first use
 * into two globals, which the draw functions share and ReleaseSkyboxMeshes empties. Matrices and
 * light values are device state, so code that calls DrawSkybox or a face draw directly has to set
 * them first.
 */
#include "Runtime/RenderLoops/SkyboxRendering.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/LightSelection.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Math/Quaternionf.h"
#include "Runtime/Device/GfxBuffer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/MeshRendering/MeshVertexFormat.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IVRModule.h"
#include "Runtime/RenderLoops/Skybox.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

#include <cmath>
#include <cstring>

namespace
{
// A null buffer means the mesh is not built; the getters test that field alone. There is no
// destructor, so the device buffer lives until ReleaseSkyboxMeshes deletes it.
struct SkyboxMesh
{
    VertexBuffer* buffer = nullptr;
    MeshVertexFormat* format = nullptr;
    int vertexCount = 0;
    uint32_t stride = 0;
};
SkyboxMesh gSkyboxCube;
SkyboxMesh gSkyboxSphere;

// All four bytes are equal, so the colour reads as opaque white whatever the byte order.
constexpr uint32_t kSkyboxWhite = 0xFFFFFFFFu;

// These offsets must match the bytes AppendSkyboxVertex writes: position at 0, colour at 12,
// texture coordinate at 16 with two or three floats.
MeshVertexFormat* SkyboxVertexFormat(int texCoordDimension)
{
    ChannelInfo channels[kShaderChannelCount] = {};
    channels[kShaderChannelVertex] = {0, 0, kVertexFormatFloat, 3};
    channels[kShaderChannelColor] = {0, 12, kVertexFormatUNorm8, 4};
    channels[kShaderChannelTexCoord0] = {0, 16, kVertexFormatFloat, uint8_t(texCoordDimension)};
    return GetMeshVertexFormatManager().GetMeshVertexFormat(channels);
}

// The stride must equal the size of one appended vertex, 16 + 4 * dimension: 24 for the cube and
// 28 for the sphere. The cube's 36 vertices take 864 bytes, and 864 / 24 gives the count back.
void UploadSkyboxMesh(SkyboxMesh& mesh, const dynamic_array<uint8_t>& bytes, uint32_t stride)
{
    GfxDevice& device = *GetGfxDevice();
    mesh.buffer = device.CreateVertexBuffer();
    device.UpdateBuffer(mesh.buffer, kGfxBufferUsageStatic, 0, bytes.size(), bytes.data(), 0);
    mesh.stride = stride;
    mesh.vertexCount = int(bytes.size() / stride);
}

void AppendSkyboxVertex(dynamic_array<uint8_t>& bytes, const float* position, const float* texCoord, int texDimension)
{
    const size_t at = bytes.size();
    // The new bytes start uninitialized; the three copies below cover them completely, 12 + 4 + 4
    // * texDimension.
    bytes.resize_uninitialized(at + 16 + size_t(texDimension) * 4);
    std::memcpy(bytes.data() + at, position, 12);
    std::memcpy(bytes.data() + at + 12, &kSkyboxWhite, 4);
    std::memcpy(bytes.data() + at + 16, texCoord, size_t(texDimension) * 4);
}

const SkyboxMesh& GetSkyboxCube()
{
    if (gSkyboxCube.buffer != nullptr)
        return gSkyboxCube;
    // Faces run +Z, -Z, +X, -X, +Y, -Y. The row number is also the material pass that paints the
    // face, so reordering rows moves images to other sides of the sky.
    static const float kCorners[6][4][3] = {
        {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},
        {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}},
        {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},
        {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    };
    static const float kUVs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    // Two triangles share the diagonal from corner 0 to corner 2. Six vertices per face is what
    // DrawSkyboxFace relies on when it computes its first vertex.
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    for (const auto& face : kCorners)
    {
        for (int corner : kOrder)
            AppendSkyboxVertex(bytes, face[corner], kUVs[corner], 2);
    }
    gSkyboxCube.format = SkyboxVertexFormat(2);
    UploadSkyboxMesh(gSkyboxCube, bytes, 24);
    return gSkyboxCube;
}

const SkyboxMesh& GetSkyboxSphere()
{
    if (gSkyboxSphere.buffer != nullptr)
        return gSkyboxSphere;
    dynamic_array<Vector3f> directions(kMemTempAlloc);
    BuildSkyboxSphere(directions);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    for (const Vector3f& direction : directions)
    {
        const float xyz[3] = {direction.x, direction.y, direction.z};
        // The unit direction serves as both position and three-component texture coordinate, so a
        // shader can look the sky up by direction.
        AppendSkyboxVertex(bytes, xyz, xyz, 3);
    }
    gSkyboxSphere.format = SkyboxVertexFormat(3);
    UploadSkyboxMesh(gSkyboxSphere, bytes, 28);
    return gSkyboxSphere;
}

void DrawSkyboxRange(const SkyboxMesh& mesh, const VertexChannelBinding& channels, int first, int count)
{
    GfxDevice& device = *GetGfxDevice();
    VertexStreamSource stream;
    stream.buffer = mesh.buffer;
    stream.stride = mesh.stride;
    DeviceDrawRange range;
    range.topology = kPrimitiveTriangles;
    range.firstVertex = first;
    range.vertexCount = count;
    // The triangles are drawn without indices, which is why both meshes write shared corners out
    // again. The declaration is looked up by the pass's channel mask, so one mesh can serve passes
    // that read different channels.
    device.DrawBuffers(
        nullptr, &stream, 1, &range, 1, mesh.format->GetVertexDeclaration(channels.channelMask), channels);
}

void SetSkyboxBuiltinVector(GfxDevice& device, const char* name, const Vector4f& value)
{
    int index = -1;
    // A name that is not a builtin vector is skipped without an error, and the device's parameters
    // stay as they were.
    if (FindBuiltinVector(name, index) && index >= 0)
        device.GetBuiltinParams().vectors[index] = value;
}

Vector3f SkyboxMidpoint(const Vector3f& a, const Vector3f& b)
{
    // Normalizing pushes the chord's midpoint back onto the unit sphere: (1,0,0) and (0,1,0)
    // average to (0.5,0.5,0), which becomes about (0.707,0.707,0). Opposite points would sum to
    // zero and have no direction, but the octahedron's edges join points only 90 degrees apart.
    return Normalize((a + b) * 0.5f);
}

// Replaces each triangle by four, three at the corners and one in the middle, all with the winding
// of the original. The list holds three vertices per triangle, so its size grows fourfold per
// call.
void SubdivideSkyboxTriangles(dynamic_array<Vector3f>& triangles)
{
    dynamic_array<Vector3f> next(kMemTempAlloc);
    next.reserve(triangles.size() * 4);
    // Adding 2 to the index, rather than subtracting from the unsigned size, keeps an empty list
    // from wrapping round, and leftover vertices that form no full triangle are dropped.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const Vector3f a = triangles[i];
        const Vector3f b = triangles[i + 1];
        const Vector3f c = triangles[i + 2];
        const Vector3f ab = SkyboxMidpoint(a, b);
        const Vector3f ac = SkyboxMidpoint(a, c);
        const Vector3f bc = SkyboxMidpoint(b, c);
        for (const Vector3f& v : {a, ab, ac, ab, b, bc, bc, ac, ab, c, ac, bc})
            next.push_back(v);
    }
    triangles.swap(next);
}

// Splits the triangles that lie near the horizon along their flattest edge.
void RefineSkyboxHorizon(dynamic_array<Vector3f>& triangles, float threshold)
{
    dynamic_array<Vector3f> next(kMemTempAlloc);
    // A triangle yields at most three, so this reservation covers the worst case.
    next.reserve(triangles.size() * 3);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        const Vector3f a = triangles[i];
        const Vector3f b = triangles[i + 1];
        const Vector3f c = triangles[i + 2];
        // One vertex outside the band is enough to keep the triangle whole. With threshold 0.25,
        // heights 0.1, 0.2 and 0.3 pass through unchanged.
        if (std::fabs(a.y) > threshold || std::fabs(b.y) > threshold || std::fabs(c.y) > threshold)
        {
            next.push_back(a);
            next.push_back(b);
            next.push_back(c);
            continue;
        }
        // The flattest edge is the one whose ends differ least in height. Both tests below are
        // strict, so a tie for the smallest difference lands in the last branch with b as the
        // apex.
        const float dab = std::fabs(a.y - b.y);
        const float dbc = std::fabs(b.y - c.y);
        const float dca = std::fabs(c.y - a.y);
        // The apex is the vertex opposite the flattest edge; u and w follow it in triangle order.
        Vector3f apex;
        Vector3f u;
        Vector3f w;
        if (dab < dbc && dab < dca)
        {
            apex = c;
            u = a;
            w = b;
        }
        else if (dbc < dab && dbc < dca)
        {
            apex = a;
            u = b;
            w = c;
        }
        else
        {
            apex = b;
            u = c;
            w = a;
        }
        // Cutting the two edges that meet at the apex gives a small triangle there and leaves the
        // quad m1, u, w, m2 beside the flat edge.
        const Vector3f m1 = SkyboxMidpoint(apex, u);
        const Vector3f m2 = SkyboxMidpoint(apex, w);
        for (const Vector3f& v : {apex, m1, m2})
            next.push_back(v);
        // The quad is split along its shorter diagonal, which avoids the thinner triangles. Both
        // vertex orders keep the winding of the source triangle.
        if (Magnitude(m2 - u) > Magnitude(m1 - w))
        {
            for (const Vector3f& v : {m1, u, w, m2, m1, w})
                next.push_back(v);
        }
        else
        {
            for (const Vector3f& v : {m2, m1, u, m2, u, w})
                next.push_back(v);
        }
    }
    triangles.swap(next);
}
} // namespace

void BuildSkyboxSphere(dynamic_array<Vector3f>& vertices)
{
    // The list starts with the octahedron's 8 triangles, four above and four below the horizon.
    // Three subdivisions make 8 * 4 * 4 * 4 = 512 triangles, or 1536 vertices, before the horizon
    // passes add more.
    const Vector3f px(1, 0, 0), nx(-1, 0, 0), py(0, 1, 0), ny(0, -1, 0), pz(0, 0, 1), nz(0, 0, -1);
    vertices.clear();
    for (const Vector3f& v :
        {py, nz, px, py, px, pz, py, pz, nx, py, nx, nz, ny, px, nz, ny, pz, px, ny, nx, pz, ny, nz, nx})
        vertices.push_back(v);
    for (int i = 0; i < 3; ++i)
        SubdivideSkyboxTriangles(vertices);
    // The second, narrower pass works on the output of the first, so triangles close to y = 0 are
    // split twice and those in the wider band once.
    RefineSkyboxHorizon(vertices, 0.5f);
    RefineSkyboxHorizon(vertices, 0.25f);
}

Radir::Material* GetCameraSkyboxMaterial(const Camera& camera)
{
    const Radir::GameObject* gameObject = camera.GetGameObjectPtr();
    // The cast depends on the lookup using Skybox's own class ID; the two must change together.
    const auto* skybox = gameObject != nullptr
        ? static_cast<const Skybox*>(gameObject->GetComponentByClass(Skybox::kClassID))
        : nullptr;
    // A disabled component, or one whose material does not resolve, falls through to the render
    // settings instead of leaving the camera without a sky.
    if (skybox != nullptr && skybox->GetEnabled())
    {
        if (Radir::Material* material = GetSkyboxComponentMaterial(*skybox))
            return material;
    }
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

namespace
{
// Writes only the translation column, so the caller sets the scale first to define the rest of the
// matrix.
void PlaceSkyAt(Matrix4x4f& world, const Vector3f& position)
{
    world.Get(0, 3) = position.x;
    world.Get(1, 3) = position.y;
    world.Get(2, 3) = position.z;
}
} // namespace

Matrix4x4f BuildSkyboxProjection(const Camera& camera, float skyNear)
{
    Matrix4x4f projection = camera.GetOrthographic() ? Matrix4x4f::identity : camera.ProjectionForNearPlane(skyNear);
    // As a float this bit pattern is just short of -1, about -0.999999. Copying the bytes gives
    // that exact value without an aliasing violation.
    uint32_t bits = 0xBF7FFFEFu;
    float farDepth;
    std::memcpy(&farDepth, &bits, sizeof(farDepth));
    // At distance d in front of the camera, depth after the divide is about 0.999999 - 1.999999 *
    // skyNear / d for a perspective camera. That is -1 at d = skyNear and approaches 0.999999 far
    // away, so it stays below 1 and distant sky is not clipped.
    projection.Get(2, 2) = farDepth;
    // This is written over the identity too, so an orthographic camera's sky still gets a
    // perspective divide.
    projection.Get(3, 2) = -1.0f;
    projection.Get(2, 3) = skyNear * -1.999999f;
    return projection;
}

void RenderSkybox(Radir::Material* material, const Camera& camera)
{
    if (material == nullptr)
        return;
    GfxDevice& device = *GetGfxDevice();
    // Lives until the function returns, so it spans the matrix changes and the draw that uses
    // them.
    DeviceMatricesScope matrices;
    const Vector3f position = camera.GetPosition();
    Matrix4x4f world;
    // A VR device that draws no sky in stereo keeps its eye projection; the sky then only has to
    // fit inside the far plane (a unit cube's corner reaches sqrt(3) times its half side).
    const IVRModule* vr = camera.IsRenderingStereo() ? GetVRModule() : nullptr;
    if (vr != nullptr && !vr->ShouldRenderSkyboxInStereo())
    {
        // The last factor is 1 / sqrt(3). With a far plane of 1000 the half side is about 571.6
        // and a corner lies 990 away, inside the plane.
        const float scale = camera.GetFar() * 0.99f * 0.57735026f;
        world.SetScale(Vector3f(scale, scale, scale));
        PlaceSkyAt(world, position);
        device.SetWorldMatrix(world);
    }
    else
    {
        // With near 0.3 and far 1000, the sky's near plane is 0.003 and its scale 10000. A mesh
        // that far beyond the camera's own far plane is visible only with the projection set
        // below.
        const float skyNear = camera.GetNear() * 0.01f;
        const float scale = camera.GetFar() * 10.0f;
        world.SetScale(Vector3f(scale, scale, scale));
        PlaceSkyAt(world, position);
        device.SetWorldMatrix(world);
        device.SetProjectionMatrix(BuildSkyboxProjection(camera, skyNear));
    }
    SetSkyboxLightParams(device);
    DrawSkybox(*material);
}

void DrawSkybox(Radir::Material& material)
{
    const Shader* shader = material.GetShader();
    const ShaderDef::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // A material without a shader, or a shader without its runtime form, draws nothing.
    if (runtime == nullptr)
        return;
    // The shader's projector-exclusion flag also keeps a six-pass sky on the sphere.
    if (material.GetPassCount() == 6 && !runtime->ignoreProjector)
    {
        for (int face = 0; face < 6; ++face)
            DrawSkyboxFace(material, face);
    }
    else
    {
        DrawSkyboxSphere(material);
    }
}

void DrawSkyboxFacePass(Radir::Material& material, int pass)
{
    // The pass doubles as the face number and is not checked here, so it must be 0 to 5.
    DrawSkyboxFace(material, pass);
}

void SetSkyboxLightParams(GfxDevice& device)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    const Light* sun = settings != nullptr ? settings->GetSun() : nullptr;
    // These defaults are sent when there is no sun, so values left by an earlier draw do not reach
    // the sky shader. The direction also stands when the sun has no transform.
    Vector4f direction(0.0f, 0.0f, -1.0f, 0.0f);
    Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
    if (sun != nullptr)
    {
        const Radir::GameObject* gameObject = sun->GetGameObjectPtr();
        if (const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        {
            // The vector is the light's local -Z axis in world space; an unrotated sun gives
            // (0,0,-1), the same as the default. The w of 0 marks a direction rather than a
            // position.
            const Vector3f axis = RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 0.0f, -1.0f));
            direction = Vector4f(axis, 0.0f);
        }
        // Inside a probe's capture the sky gets no sun colour: no sun disk is baked into the reflection.
        const ReflectionProbes* probes = GetReflectionProbes();
        if (probes == nullptr || probes->GetRenderingProbe() == nullptr)
            color = sun->GetSharedData().m_Precalc.color;
    }
    SetSkyboxBuiltinVector(device, "_WorldSpaceLightPos0", direction);
    SetSkyboxBuiltinVector(device, "_LightColor0", color);
    SetupVertexLitLights(0, nullptr, GetDefaultPassContext(), device);
    for (const char* name :
        {"radir_SHAr", "radir_SHAg", "radir_SHAb", "radir_SHBr", "radir_SHBg", "radir_SHBb", "radir_SHC"})
        SetSkyboxBuiltinVector(device, name, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

void DrawSkyboxFace(Radir::Material& material, int face)
{
    // A null binding means the pass could not be set, and the face is skipped. Face 2 starts at
    // vertex 12 of the cube.
    if (const VertexChannelBinding* channels = SetMaterialPass(material, face, GetDefaultPassContext()))
        DrawSkyboxRange(GetSkyboxCube(), *channels, face * 6, 6);
}

void DrawSkyboxSphere(Radir::Material& material)
{
    const Shader* shader = material.GetShader();
    const ShaderDef::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    // The sign is tested before the cast, since -1 as size_t would be a huge number.
    if (runtime == nullptr || subShader < 0 || size_t(subShader) >= runtime->subShaders.size())
        return;
    const ShaderDef::SubShader& sub = *runtime->subShaders[size_t(subShader)];
    for (int pass = 0; pass < int(sub.passes.size()); ++pass)
    {
        // A grab pass copies the screen and shades no geometry. Skipping it in place keeps `pass`
        // equal to the subshader's own pass index.
        if (sub.passes[size_t(pass)]->GetType() == ShaderDef::Pass::kGrab)
            continue;
        if (const VertexChannelBinding* channels = SetMaterialPass(material, pass, GetDefaultPassContext()))
        {
            const SkyboxMesh& sphere = GetSkyboxSphere();
            DrawSkyboxRange(sphere, *channels, 0, sphere.vertexCount);
        }
    }
    // A native test run keeps no device buffers between draws.
    if (IsRunningNativeTests())
        ReleaseSkyboxMeshes();
}

void ReleaseSkyboxMeshes()
{
    GfxDevice* device = HasGfxDevice() ? GetGfxDevice() : nullptr;
    for (SkyboxMesh* mesh : {&gSkyboxCube, &gSkyboxSphere})
    {
        // Without a device there is nothing to delete the buffer with, so the pointer is just
        // dropped. Resetting the struct makes the next getter rebuild the mesh, and a second
        // release finds null and does nothing.
        if (device != nullptr && mesh->buffer != nullptr)
            device->DeleteBuffer(mesh->buffer);
        *mesh = SkyboxMesh();
    }
}
