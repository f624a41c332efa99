#pragma once

class ImageReference;
class RenderSettings;

// The scene's ambient lighting as the GI kit's environment: six faces (+X, -X, +Y, -Y, +Z, -Z)
// of res x res texels of four linear floats (red, green, blue, alpha), row by row.
//
// Trilight puts the sky on +Y, the ground on -Y and the equator on the four sides, each colour
// first stored as 8-bit (clamped), so it never exceeds 1 in linear space. The skybox mode with a
// skybox material renders the sky into each face (float targets when the device has them); it
// fails without render textures, the sky drawers of the render loops, a usable device frame or a
// temporary target, and the caller then keeps its old environment. Any other mode, and the
// skybox mode without a material, fills every texel with the linear sky colour, alpha scaled
// too. A null buffer gives false. Main thread.
bool CaptureEnvironmentLighting(const RenderSettings& settings, int res, float* buffer);
// With the scene's render settings; false without them.
bool CaptureEnvironmentLighting(int res, float* buffer);

struct EnvironmentFaceTarget
{
    float* buffer = nullptr;
    float intensity = 1.0f;
};
// One face from an image of its width squared texels: 8-bit alpha-first images scaled by the
// intensity and made linear, 4-float alpha-first ones likewise (in linear colour space taken to
// gamma first); alpha 1. Images of other formats are ignored.
void ConvertEnvironmentFace(const EnvironmentFaceTarget& target, const ImageReference& image, int face);
