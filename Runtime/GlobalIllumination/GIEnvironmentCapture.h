#pragma once

class RenderSettings;

// The scene's ambient lighting as the GI kit's environment: six faces (+X, -X, +Y, -Y, +Z, -Z)
// of res x res texels of four linear floats (red, green, blue, alpha), row by row.
//
// Trilight puts the sky on +Y, the ground on -Y and the equator on the four sides, each colour
// first stored as 8-bit (clamped), so it never exceeds 1 in linear space. Any other mode, and the
// skybox mode without a skybox material, fills every texel with the linear sky colour, alpha
// scaled too. A skybox is not captured: false, and the caller keeps its old environment.
// A null buffer gives false. Main thread.
bool CaptureEnvironmentLighting(const RenderSettings& settings, int res, float* buffer);
// With the scene's render settings; false without them.
bool CaptureEnvironmentLighting(int res, float* buffer);
