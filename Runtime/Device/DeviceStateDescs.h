#pragma once

#include <cstdint>

// The descriptors of the immutable render-state objects every device creates once per distinct
// value (CreateBlendState and the others). The handles a device returns (DeviceBlendState ...)
// are opaque: each back end stores its own translated record behind them, so two equal
// descriptors give the same handle and sameness is a pointer comparison.

enum ColorWriteMaskBits : uint32_t
{
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15,
};

// Blend factor, operation, compare-function and stencil-operation codes are the shader
// system's (the back ends translate them); these are the ones the devices use themselves.
enum BlendFactorCode : uint8_t
{
    kBlendFactorZero = 0,
    kBlendFactorOne = 1,
};
enum CompareFunctionCode : uint8_t
{
    kCompareDisabled = 0,
    kCompareAlways = 8,
};

struct BlendStateDesc
{
    uint32_t writeMask = kColorWriteAll; // bit 3 R, bit 2 G, bit 1 B, bit 0 A
    uint8_t sourceColor = kBlendFactorOne;
    uint8_t destinationColor = kBlendFactorZero;
    uint8_t sourceAlpha = kBlendFactorOne;
    uint8_t destinationAlpha = kBlendFactorZero;
    uint8_t colorOperation = 0;
    uint8_t alphaOperation = 0;
    uint8_t alphaToCoverage = 0;
    uint8_t padding = 0;
};
static_assert(sizeof(BlendStateDesc) == 12);

struct DepthStateDesc
{
    uint8_t depthWrite = 0;
    uint8_t depthFunction = kCompareDisabled; // 0: no depth test
};
static_assert(sizeof(DepthStateDesc) == 2);

struct StencilStateDesc
{
    uint8_t enabled = 0;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    uint8_t padding = 0;
    uint8_t frontCompare = kCompareAlways;
    uint8_t frontPass = 0; // 0 keep
    uint8_t frontFail = 0;
    uint8_t frontDepthFail = 0;
    uint8_t backCompare = kCompareAlways;
    uint8_t backPass = 0;
    uint8_t backFail = 0;
    uint8_t backDepthFail = 0;
};
static_assert(sizeof(StencilStateDesc) == 12);

enum CullModeCode : int32_t
{
    kCullOff = 0,
    kCullFront = 1,
    kCullBack = 2,
};

struct RasterStateDesc
{
    int32_t cullMode = kCullBack;
    int32_t depthBias = 0;
    float slopeDepthBias = 0.0f;
};
static_assert(sizeof(RasterStateDesc) == 12);
