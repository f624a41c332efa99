#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

class Camera;
class GfxDevice;
namespace Radir
{
class Material;
}

// The sky around a camera: a huge camera-centred cube (six-pass sky materials, one pass per face)
// or unit sphere (every drawable pass) under a projection whose far plane is at infinity. The two
// meshes live in device buffers from first use until ReleaseSkyboxMeshes. Main thread.

// The camera's sky material: that of an enabled Skybox on its game object when it resolves, else
// the render settings' skybox material; null for none.
Radir::Material* GetCameraSkyboxMaterial(const Camera& camera);
// Nothing for a null material.
void RenderSkybox(Radir::Material* material, const Camera& camera);
// The sun's direction and colour for the sky pass (no colour while a reflection probe is
// captured), no vertex lights, zero ambient harmonics.
void SetSkyboxLightParams(GfxDevice& device);
void DrawSkyboxFace(Radir::Material& material, int face);
void DrawSkyboxSphere(Radir::Material& material);
// Pass `pass` of a six-pass sky on its cube face; the whole sky (six faces or the sphere, as
// RenderSkybox chooses) under the current matrices.
void DrawSkyboxFacePass(Radir::Material& material, int pass);
void DrawSkybox(Radir::Material& material);
void ReleaseSkyboxMeshes();

// The projection that keeps the sky inside the depth range for a camera: the camera's (near
// `skyNear`) or, for an orthographic camera, the identity, with an infinite far plane.
Matrix4x4f BuildSkyboxProjection(const Camera& camera, float skyNear);
// The sphere's triangle list of unit directions: the octahedron subdivided three times, then
// refined twice towards the horizon.
void BuildSkyboxSphere(dynamic_array<Vector3f>& vertices);
