#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

#include <cstdint>

class LightmapSettings;
class Shader;
struct ShaderKeywordSet;
class ShaderPropertySheet;

// What the render loops, shadows and projectors do per object besides drawing it. Main thread.

// The device's world matrix and, from bit 2 of the transform type, its inverted culling.
void SetObjectMatrixOnDevice(const Matrix4x4f& matrix, int transformType);

// The subshader an object draws with under a replacement shader: without one the shader's own
// active subshader; with no tag name the replacement's first; otherwise the replacement's first
// subshader whose tag has the object's value (taken from the shader when `tagValue` is negative),
// -1 when none has it or the shader has no value: the object is not drawn in that pass.
int GetReplacementSubShaderIndex(const Shader& shader, const Shader* replacement, int32_t tagName, int32_t tagValue);

// The lightmap keywords of a renderer with static index `staticIndex` (0xFFFE and above: none)
// and dynamic index `dynamicIndex` (0xFFFF: none), and the device's built-in lightmap textures.
void SetLightmapTexturesAndKeywords(
    const LightmapSettings& settings, uint16_t staticIndex, uint16_t dynamicIndex, ShaderKeywordSet& keywords);

// "radir_Lightmap_HDR" and "radir_DynamicLightmap_HDR" in the pass's sheet.
void SetLightmapDecodeValues(const LightmapSettings& settings, ShaderPropertySheet& sheet);

// The current quality level's soft vegetation.
bool GetSoftVegetation();
