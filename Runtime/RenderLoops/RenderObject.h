#pragma once

#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

namespace Radir
{
class Material;
}
class Shader;
struct VisibleNode;

// One visible renderer with one of its material slots, with every key the sorts compare
// precomputed: a comparison reads nothing outside this record.
struct RenderObject
{
    // Bits 0-14 of `subshader` when no replacement shader chose one.
    static constexpr uint16_t kSubShaderNotChosen = 0x7FFF;
    static constexpr uint16_t kOddNegativeScaleBit = 0x8000;

    Radir::Material* material = nullptr;
    Shader* shader = nullptr; // the replacement shader when there is one, else the material's
    const VisibleNode* node = nullptr;
    InstanceID materialInstanceID = 0;
    InstanceID shaderInstanceID = 0;
    uint32_t lightmapIndices = 0xFFFFFFFFu; // static in the low half, dynamic in the high half
    uint32_t sortKey = 0; // sorting layer and order
    int32_t customPropertiesHash = 0; // the renderer's own shader values, 0 without any
    int32_t staticBatchIndex = 0;
    float sortDistance = 0.0f;
    float depth = 0.0f; // in front of the camera along its view axis
    int16_t queue = 0;
    int16_t subsetIndex = 0;
    int16_t materialIndex = 0;
    uint16_t subshader = kSubShaderNotChosen;
    uint16_t sortingFudge = 0;

    int GetSubShaderIndex() const { return subshader & 0x7FFF; }
};

namespace ShaderDef
{
class Pass;
}

// One pass of one render object, as the forward loop draws it.
struct RenderPassEntry
{
    static constexpr uint32_t kPassIndexMask = 0xFFu;
    static constexpr uint32_t kLightModeShift = 8;
    static constexpr uint32_t kFirstPassBit = 1u << 24;
    static constexpr uint32_t kMultiplePassesBit = 1u << 25;

    const ShaderDef::Pass* pass = nullptr;
    int32_t objectIndex = 0;
    uint32_t passWord = 0;

    uint32_t GetPassIndex() const { return passWord & kPassIndexMask; }
    bool IsFirstPass() const { return (passWord & kFirstPassBit) != 0; }
};
