#pragma once

#include "Runtime/ShaderDef/ParserShader.h"
#include "Runtime/ShaderDef/Program.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class ShaderPropertySheet;

struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;
struct BlendStateDesc;
struct DepthStateDesc;
struct RasterStateDesc;
struct StencilStateDesc;

namespace ShaderDef
{
// A pass's fixed-function state resolved for one set of property values, clamped to what the
// device takes; the device turns each block into a state object.
struct ResolvedPassState
{
    struct StencilFace
    {
        uint8_t compare = 8;
        uint8_t pass = 0;
        uint8_t fail = 0;
        uint8_t zFail = 0;
    };

    int32_t colorMask = 15;
    uint8_t srcBlend = 1, destBlend = 0, srcBlendAlpha = 1, destBlendAlpha = 0;
    uint8_t blendOp = 0, blendOpAlpha = 0;
    bool alphaToMask = false;
    bool depthWrite = true;
    uint8_t depthCompare = 4;
    uint8_t cull = 2;
    int32_t depthBias = 0;
    float slopeScaledDepthBias = 0.0f;
    bool stencilEnabled = false;
    uint8_t stencilReadMask = 255, stencilWriteMask = 255;
    StencilFace stencilFront, stencilBack;
};

// A pass's render state: each number a constant or a float property, the six program slots, and
// the resolved states cached under a key of the referenced properties' values.
class PassState
{
public:
    // The device descriptors of resolved values.
    static BlendStateDesc MakeBlendDesc(const ResolvedPassState& state);
    static DepthStateDesc MakeDepthDesc(const ResolvedPassState& state);
    static RasterStateDesc MakeRasterDesc(const ResolvedPassState& state);
    static StencilStateDesc MakeStencilDesc(const ResolvedPassState& state);

    static constexpr int kSlotCount = 6;
    static constexpr int kStencilBoth = 0, kStencilFront = 1, kStencilBack = 2;

    struct StencilGroup
    {
        FloatValue compare = FloatValue::Constant(8);
        FloatValue pass = FloatValue::Constant(0);
        FloatValue fail = FloatValue::Constant(0);
        FloatValue zFail = FloatValue::Constant(0);

        bool IsUnset() const;
    };

    // The resolved values and the device's state objects made of them (null without a device).
    struct StateEntry
    {
        int32_t key = 0;
        ResolvedPassState state;
        const DeviceBlendState* blend = nullptr;
        const DeviceDepthState* depth = nullptr;
        const DeviceRasterState* raster = nullptr;
        const DeviceStencilState* stencil = nullptr;
    };

    // Blend block.
    FloatValue srcBlend = FloatValue::Constant(1), destBlend = FloatValue::Constant(0);
    FloatValue srcBlendAlpha = FloatValue::Constant(1), destBlendAlpha = FloatValue::Constant(0);
    FloatValue blendOp = FloatValue::Constant(0), blendOpAlpha = FloatValue::Constant(0);
    FloatValue colorMask = FloatValue::Constant(15), alphaToMask = FloatValue::Constant(0);
    // Depth block.
    FloatValue depthWrite = FloatValue::Constant(1), depthCompare = FloatValue::Constant(4);
    // Raster block.
    FloatValue cull = FloatValue::Constant(2), depthBias = FloatValue::Constant(0), slopeScaledDepthBias = FloatValue::Constant(0);
    // Stencil block.
    FloatValue stencilRef = FloatValue::Constant(0);
    FloatValue stencilReadMask = FloatValue::Constant(255), stencilWriteMask = FloatValue::Constant(255);
    std::array<StencilGroup, 3> stencil;
    int32_t gpuProgramId = -1;

    // A float property's value: material sheet, then global sheet; 0 when neither has it.
    static float ResolveValue(const FloatValue& value, const ShaderPropertySheet* material, const ShaderPropertySheet* global);
    ResolvedPassState Resolve(const ShaderPropertySheet* material, const ShaderPropertySheet* global) const;

    void AttachProgram(int slot, std::shared_ptr<Program> program);
    void RemoveUnsupportedVariants();
    // Takes every program's unsupported keys into the pass's list (after variants failed on the
    // device), so that RemoveUnsupportedVariants drops them everywhere.
    void CollectUnsupportedKeys();
    void CollectReferencedProperties(const ShaderPropertySheet* defaults, std::vector<int32_t>& shaderProperties);
    static int32_t ComputeStateKey(std::span<const int32_t> ids, const ShaderPropertySheet* material, const ShaderPropertySheet* global);
    const StateEntry& GetOrCreateStateObjects(int32_t key, const ShaderPropertySheet* material, const ShaderPropertySheet* global);
    bool IsStateSupported() const;
    bool UsesShadowKeywords() const;

    const std::shared_ptr<Program>& GetProgram(int slot) const { return m_Programs[slot]; }
    bool IsUnusable() const { return m_Unusable; }
    const std::vector<StateEntry>& GetStateEntries() const { return m_StateObjects; }
    const std::vector<int32_t>& GetReferencedProperties() const { return m_ReferencedProperties; }
    bool RefersToUndeclaredProperty() const { return m_RefersToUndeclaredProperty; }

private:
    std::array<std::shared_ptr<Program>, kSlotCount> m_Programs;
    std::vector<ShaderKeywordSet> m_UnsupportedKeys;
    std::vector<StateEntry> m_StateObjects;
    std::vector<int32_t> m_ReferencedProperties;
    bool m_Unusable = false;
    bool m_RefersToUndeclaredProperty = false;
};
} // namespace ShaderDef
