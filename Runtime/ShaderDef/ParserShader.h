/*
 * Holds the tree a parsed shader becomes: a shader owns subshaders, a subshader owns its passes
 * through base pointers, and a normal pass owns its state, texture stages and program slots.
 * Render settings stay as constants or property ids, so a value may remain open until a material
 * supplies it. Block state is a plain value that can be copied for a nested block, while passes
 * and whatever holds them can only be moved, since they own their children through unique_ptr.
 */
#pragma once

#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ShaderDef
{
// A render value: a constant, or (id not -1) the material property that supplies it.
struct FloatValue
{
    float val = 0.0f;
    int32_t id = -1;

    static FloatValue Constant(float value) { return {value, -1}; }
    // Compares both members, so Constant(0) equals a default FloatValue, but two values with the
    // same id and different val are unequal.
    bool operator==(const FloatValue&) const = default;
};

// Four components, or one property (`id`) for the whole vector.
struct VectorValue
{
    std::array<FloatValue, 4> components;
    // While this is -1 the components count one by one, and each may still name a property of its
    // own.
    int32_t id = -1;
    std::string name;
};

using TagMap = std::map<int32_t, int32_t>;

// Which source vertex channel feeds each of the 28 targets (vertex, colour, normal, texcoord,
// texcoord0-7, attribute 0-15).
struct ChannelBindings
{
    static constexpr int kTargetCount = 28;

    // Indexed by target; -1 marks a target without a binding, which is why the constructor fills
    // the array instead of leaving zeros, as 0 is a usable channel number.
    std::array<int32_t, kTargetCount> source;
    // One bit per target, so kTargetCount must not grow past 32.
    uint32_t targetMask = 0;
    // Bits are only ever added: rebinding a target replaces its source entry but leaves the
    // earlier channel's bit set.
    uint32_t sourceMask = 0;

    ChannelBindings() { source.fill(-1); }
    void BindChannel(int32_t sourceChannel, int32_t target);
};

struct StencilOps
{
    FloatValue pass = FloatValue::Constant(0);
    FloatValue fail = FloatValue::Constant(0);
    FloatValue zFail = FloatValue::Constant(0);
    FloatValue compare = FloatValue::Constant(8);
};

// One block of the parse's state stack: what a category, subshader or pass says, inherited by
// everything inside it.
struct ParserState
{
    std::string name;
    FloatValue zTest = FloatValue::Constant(4);
    FloatValue zWrite = FloatValue::Constant(1);
    FloatValue cull = FloatValue::Constant(2);
    FloatValue offsetFactor = FloatValue::Constant(0);
    FloatValue offsetUnits = FloatValue::Constant(0);
    FloatValue srcBlend = FloatValue::Constant(1);
    FloatValue destBlend = FloatValue::Constant(0);
    FloatValue srcBlendAlpha = FloatValue::Constant(1);
    FloatValue destBlendAlpha = FloatValue::Constant(0);
    FloatValue blendOp = FloatValue::Constant(0);
    FloatValue blendOpAlpha = FloatValue::Constant(0);
    // 15 is binary 1111, so the low four bits start out set.
    FloatValue colorMask = FloatValue::Constant(15);
    FloatValue alphaToMask = FloatValue::Constant(0);
    FloatValue stencilRef = FloatValue::Constant(0);
    // 255 sets all eight low bits, so neither mask removes anything from an 8-bit stencil value.
    FloatValue stencilReadMask = FloatValue::Constant(255);
    FloatValue stencilWriteMask = FloatValue::Constant(255);
    StencilOps stencilOp, stencilOpFront, stencilOpBack;
    int32_t gpuProgramID = -1;
    uint8_t lighting = 0;
    int32_t alphaTestCompare = 0;
    FloatValue alphaTestRef;
    VectorValue color, ambient, diffuse, specular, emission;
    FloatValue shininess;
    int32_t fogMode = -1;
    // Plain construction leaves the ids of all four fog values at -1; InitDefaultParserState fills
    // them in, so a root block has to come from there.
    VectorValue fogColor;
    FloatValue fogStart, fogEnd, fogDensity;
    uint8_t separateSpecular = 0;
    int32_t colorMaterial = 0;
    ChannelBindings channels;
    // Keys and values are both integer ids, and a key holds one value at most.
    TagMap tags;
    int32_t lod = 0;
};

// The root block's defaults, fog values referring to the global fog properties.
ParserState InitDefaultParserState();

struct ParserProperty
{
    enum Type : int32_t { kColor = 0, kVector = 1, kFloat = 2, kRange = 3, kTexture = 4 };
    enum Flag : uint32_t
    {
        kHideInInspector = 1, kPerRendererData = 2, kNoScaleOffset = 4, kNormal = 8, kHDR = 16, kGamma = 32
    };

    std::string name;
    std::string description;
    int32_t type = kColor;
    // Flag values are single bits and combine with OR: kHideInInspector with kHDR is 1 | 16 = 17.
    uint32_t flags = 0;
    std::vector<std::string> attributes;
    std::array<float, 4> defaultValue = {};
    std::string defaultTextureName;
    int32_t defaultTextureDimension = 5;
};

struct ParserTextureStage
{
    int32_t textureProperty = -1;
    uint32_t colorCombiner = 0x01010000u;
    uint32_t alphaCombiner = 0x01050004u;
    VectorValue constantColor;
    // Tells an explicit constant colour from the default, since a default VectorValue is itself a
    // valid value of all zeros.
    bool hasConstantColor = false;
    bool usesLightmapMatrix = false;
};

enum ShaderParamBaseType : int32_t { kParamFloat = 0, kParamInt = 1, kParamBool = 2, kParamHalf = 3, kParamShort = 4 };

struct ParserValueParam
{
    std::string name;
    int32_t baseType = kParamFloat;
    int32_t index = 0;
    int32_t columns = 1;
};

struct ParserMatrixParam
{
    std::string name;
    int32_t baseType = kParamFloat;
    int32_t index = 0;
    int32_t rows = 4;
};

struct ParserTextureParam
{
    std::string name;
    int32_t unit = 0;
    // Kept apart from unit, so a texture can be paired with a sampler at another index.
    int32_t samplerUnit = 0;
    int32_t dimension = 2;
};

struct ParserBufferParam
{
    std::string name;
    int32_t index = 0;
};

struct ParserConstantBuffer
{
    std::string name;
    // Parameters inside the buffer; those outside a constant buffer sit in the lists of
    // ParserSubProgram itself.
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserValueParam> valueParams;
    int32_t size = 0;
    int32_t bindIndex = -1; // set when the program is built
};

struct ParserSubProgram
{
    int32_t programType = 0;
    std::string code;
    int32_t gpuProgramIndex = -1;
    ChannelBindings channels;
    ShaderKeywordSet keywords;
    int32_t bindingFlags = 0; // from binary records only
    std::vector<ParserValueParam> valueParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textures;
    std::vector<ParserBufferParam> buffers;
    std::vector<ParserConstantBuffer> constantBuffers;
    // Name and index pairs, held separately from the buffer layouts in constantBuffers.
    std::vector<ParserBufferParam> constantBufferBindings;
};

// Slot 1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain; slot 0 is never filled from text.
enum ProgramSlot : int32_t { kProgramSlotCount = 6 };
using ParserProgram = std::vector<ParserSubProgram>;
using ParserProgramSlots = std::array<std::unique_ptr<ParserProgram>, kProgramSlotCount>;

struct ParserBasePass
{
    enum Kind : int32_t { kNormal = 0, kUsePass = 1, kGrabPass = 2 };

    explicit ParserBasePass(Kind passKind) : kind(passKind) {}
    // Must stay virtual: ParserSubShader deletes passes through ParserBasePass pointers, and
    // without it the strings, maps and programs of the derived passes would not be destroyed
    // properly.
    virtual ~ParserBasePass() = default;

    // Set by each derived constructor, so it tells which derived type a base pointer may be cast
    // to.
    Kind kind;
};

struct ParserPass : ParserBasePass
{
    ParserPass() : ParserBasePass(kNormal) {}

    ParserState state;
    std::vector<ParserTextureStage> textureStages;
    // A null slot means that the pass has no program of that kind.
    ParserProgramSlots programs;
};

struct ParserUsePass : ParserBasePass
{
    ParserUsePass() : ParserBasePass(kUsePass) {}

    std::string passName;
};

struct ParserGrabPass : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kGrabPass) {}

    std::string name;
    std::string textureName;
    // A grab pass has no ParserState, so it carries its own name and tags.
    TagMap tags;
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    TagMap tags;
    int32_t lod = 0;
};

struct ParserShader
{
    std::string name;
    std::vector<ParserProperty> properties;
    std::vector<ParserSubShader> subShaders;
    std::string customEditorName;
    std::string fallbackName;
    // A list of pairs rather than a map, so source order and repeated names survive.
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};
} // namespace ShaderDef
