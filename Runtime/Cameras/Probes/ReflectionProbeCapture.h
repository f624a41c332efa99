#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

class Camera;
struct CullingOutput;
class RenderTexture;
struct ReflectionProbeRecord;

// A pair of render targets for realtime probe rendering, kept in the reflection manager's pool
// and handed to one probe at a time: the camera renders into the first, filtering writes the
// second. Probes of equal settings share entries.
struct ReflectionProbeCapture
{
    Hash128 settingsHash;
    uint8_t free = 1;
    RenderTexture* renderTarget = nullptr;
    RenderTexture* convolvedTarget = nullptr;

    void Init() { *this = ReflectionProbeCapture(); }
};

// The explicit world-to-camera matrix that looks from `position` through cube face `face`
// (0 +X, 1 -X, 2 +Y, 3 -Y, 4 +Z, 5 -Z).
Matrix4x4f GetCubeFaceWorldToCamera(int face, const Vector3f& position);

// Renders the view of `probe` (null: the sky alone, from the origin) into the capture's render
// target through the capture camera: cube probes face by face with Camera::RenderToCubemap (a
// temporary target copied into each face), planar probes once.
void RenderReflectionProbe(
    ReflectionProbeCapture& capture, Camera& camera, const ReflectionProbeRecord* probe, uint32_t faceMask, bool occlusion);

// How many reflection captures are rendering now; the render loops read it.
int GetRunningReflectionCaptureCount();
