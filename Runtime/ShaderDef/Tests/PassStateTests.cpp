/*
 * Checks how a PassState turns FloatValues, each a constant or a property id, into device state,
 * and how the results are cached by key. Resolve looks in the material sheet first, then the
 * global sheet, then the device's built-in values. Several tests touch process-wide state, namely
 * the current device and the default pass context, and put it back at their end so that later
 * tests do not see it.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/ShaderDef/PassState.h"
#include "Runtime/ShaderDef/ShaderBuilder.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <gtest/gtest.h>

namespace ShaderDef
{
namespace
{
// The same name gives the same id each time, so a test may ask again instead of keeping the
// number. Distinct names per test keep their properties apart.
int32_t StateId(const char* name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name);
    return id;
}

TEST(ShaderDefPassState, ClampsPropertyValuesToTheDeviceRanges)
{
    struct Case
    {
        float value;
        uint8_t factor;
        uint8_t compare;
        uint8_t cull;
    };
    // One property feeds three fields with different upper limits: 10, 8 and 2. So 12.7 ends at
    // each limit, 1.9 is cut to 1 and not rounded, and negative values and NaN give 0. The 1e30
    // case needs the clamp to come before the conversion to an integer, which could not hold it.
    const Case cases[] = {{12.7f, 10, 8, 2}, {-3.0f, 0, 0, 0}, {1.9f, 1, 1, 1}, {1e30f, 10, 8, 2}, {std::nanf(""), 0, 0, 0}};
    const int32_t id = StateId("_StateValue");
    PassState state;
    state.srcBlend = state.depthCompare = state.cull = FloatValue{0, id};
    for (const Case& c : cases)
    {
        // A new sheet per case, so no value is left over from the case before.
        ShaderPropertySheet material(kMemShader);
        material.SetFloat(id, false, c.value);
        ResolvedPassState resolved = state.Resolve(&material, nullptr);
        EXPECT_EQ(resolved.srcBlend, c.factor) << c.value;
        EXPECT_EQ(resolved.depthCompare, c.compare) << c.value;
        EXPECT_EQ(resolved.cull, c.cull) << c.value;
    }
}

TEST(ShaderDefPassState, MaterialValuesComeBeforeGlobalOnes)
{
    const int32_t id = StateId("_StateLayered");
    PassState state;
    state.srcBlend = FloatValue{0, id};
    ShaderPropertySheet material(kMemShader), global(kMemShader);
    global.SetFloat(id, false, 3);
    // The material sheet exists but lacks the property, so the lookup has to go on to the global
    // value 3.
    EXPECT_EQ(state.Resolve(&material, &global).srcBlend, 3);
    material.SetFloat(id, false, 5);
    EXPECT_EQ(state.Resolve(&material, &global).srcBlend, 5);
    // With neither sheet the property is found nowhere and the field resolves to 0.
    EXPECT_EQ(state.Resolve(nullptr, nullptr).srcBlend, 0);
}

TEST(ShaderDefPassState, BuiltinNamesFallBackToTheDeviceValues)
{
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    device.Init(2);
    SetGfxDevice(&device);
    int index = -1;
    ASSERT_TRUE(FindBuiltinVector("_ProjectionParams", index));
    // The field takes the first component of the built-in vector, hence 6.
    device.GetBuiltinParams().vectors[index] = Vector4f(6, 0, 0, 0);
    PassState state;
    state.srcBlend = FloatValue {0, StateId("_ProjectionParams")};
    EXPECT_EQ(state.Resolve(nullptr, nullptr).srcBlend, 6);
    // The device is a local object, so it must be unset before the test returns. Resolving without
    // a device then gives 0 and does not fail.
    SetGfxDevice(nullptr);
    EXPECT_EQ(state.Resolve(nullptr, nullptr).srcBlend, 0);
}

TEST(ShaderDefPassState, LoadTimeEntryReadsTheGlobalProperties)
{
    const int32_t id = StateId("_StateAtLoad");
    ShaderPropertySheet& global = GetDefaultPassContext().properties;
    global.SetFloat(id, false, 5);
    ParserState parsed;
    parsed.srcBlend = FloatValue {0, id};
    PassState state;
    std::vector<int32_t> ids;
    // Conversion already creates one state entry, under key 0 and with the global value of that
    // moment. Key 0 is also what ComputeStateKey returns for an empty property list.
    ConvertPassState(state, parsed, ids);
    ASSERT_EQ(state.GetStateEntries().size(), 1u);
    EXPECT_EQ(state.GetStateEntries()[0].key, 0);
    EXPECT_EQ(state.GetStateEntries()[0].state.srcBlend, 5);
    // The default context outlives the test, so the value is set back to 0.
    global.SetFloat(id, false, 0);
}

TEST(ShaderDefPassState, StencilFacesFollowTheCullMode)
{
    struct Case
    {
        float cull;
        uint8_t frontCompare;
        uint8_t backCompare;
    };
    // Both faces compare Equal (3); the front group Less (2); the back group unset.
    const Case cases[] = {{2, 3, 8}, {1, 2, 3}, {0, 3, 3}};
    for (const Case& c : cases)
    {
        PassState state;
        state.stencil[PassState::kStencilBoth].compare = FloatValue::Constant(3);
        state.stencil[PassState::kStencilFront].compare = FloatValue::Constant(2);
        state.cull = FloatValue::Constant(c.cull);
        ResolvedPassState resolved = state.Resolve(nullptr, nullptr);
        EXPECT_TRUE(resolved.stencilEnabled);
        EXPECT_EQ(resolved.stencilFront.compare, c.frontCompare) << c.cull;
        EXPECT_EQ(resolved.stencilBack.compare, c.backCompare) << c.cull;
    }
    // A state with no stencil value set leaves the stencil test off.
    PassState plain;
    EXPECT_FALSE(plain.Resolve(nullptr, nullptr).stencilEnabled);
}

TEST(ShaderDefPassState, CachesOneEntryPerPropertyValueKey)
{
    const int32_t src = StateId("_StateSrc"), dst = StateId("_StateDst");
    PassState state;
    state.srcBlend = FloatValue{0, src};
    state.destBlend = FloatValue{0, dst};
    // The same property is used twice here, yet it must appear once in the referenced list.
    state.depthCompare = FloatValue{0, src};
    state.cull = FloatValue{0, StateId("_ZTestBuiltinless")};
    ShaderPropertySheet defaults(kMemShader);
    defaults.SetFloat(src, false, 1);
    defaults.SetFloat(dst, false, 0);
    // One of the three properties is already listed, so collecting adds two and reaches 3 without
    // a duplicate. The cull property has no default in the sheet, which makes the state refer to
    // an undeclared one.
    std::vector<int32_t> shaderProperties = {dst};
    state.CollectReferencedProperties(&defaults, shaderProperties);
    EXPECT_EQ(state.GetReferencedProperties(), (std::vector<int32_t>{src, dst, StateId("_ZTestBuiltinless")}));
    EXPECT_TRUE(state.RefersToUndeclaredProperty());
    EXPECT_EQ(shaderProperties.size(), 3u);

    ShaderPropertySheet first(kMemShader), second(kMemShader);
    first.SetFloat(src, false, 5);
    second.SetFloat(src, false, 1);
    const auto& ids = state.GetReferencedProperties();
    int32_t firstKey = PassState::ComputeStateKey(ids, &first, nullptr);
    int32_t secondKey = PassState::ComputeStateKey(ids, &second, nullptr);
    EXPECT_NE(firstKey, secondKey);
    EXPECT_EQ(PassState::ComputeStateKey({}, &first, nullptr), 0);
    EXPECT_EQ(state.GetOrCreateStateObjects(firstKey, &first, nullptr).state.srcBlend, 5);
    EXPECT_EQ(state.GetOrCreateStateObjects(secondKey, &second, nullptr).state.srcBlend, 1);
    // A hit is decided by the key alone: the second sheet holds 1, but the entry stored under
    // firstKey is returned with 5, and no third entry appears.
    EXPECT_EQ(state.GetOrCreateStateObjects(firstKey, &second, nullptr).state.srcBlend, 5);
    EXPECT_EQ(state.GetStateEntries().size(), 2u);
}

TEST(ShaderDefPassState, ConstantBuffersAreRoundedAndBoundByExactName)
{
    ParserSubProgram parsed;
    // Sizes are rounded up to a multiple of 16: 20 becomes 32, while 16 and 0 stay. "other"
    // differs from "Other" in case, so that buffer keeps bind index -1.
    parsed.constantBuffers.push_back({"Block", {}, {}, 20});
    parsed.constantBuffers.push_back({"Other", {}, {}, 16});
    parsed.constantBuffers.push_back({"None", {}, {}, 0});
    parsed.constantBufferBindings.push_back({"Block", 2});
    parsed.constantBufferBindings.push_back({"other", 3});
    RecordingGfxDevice device(kGfxRendererOpenGLES3x);
    device.Init(2);
    // The buffers are registered with the current device while the programs load, so the device
    // has to be set first.
    SetGfxDevice(&device);
    std::vector<int32_t> ids;
    auto built = LoadBinaryPrograms(parsed, ids, ShaderBuildContext());
    ASSERT_NE(built, nullptr);
    const auto& buffers = built->GetParameters().GetConstantBuffers();
    ASSERT_EQ(buffers.size(), 3u);
    EXPECT_EQ(buffers[0].size, 32);
    EXPECT_EQ(buffers[0].bindIndex, 2);
    EXPECT_EQ(buffers[1].size, 16);
    EXPECT_EQ(buffers[1].bindIndex, -1);
    EXPECT_EQ(buffers[2].size, 0);
    ASSERT_EQ(device.m_ConstantBuffers.size(), 3u);
    EXPECT_EQ(device.m_ConstantBuffers[0], std::make_pair(buffers[0].nameId, 32)) << "registered rounded";
    // Without any binding the vertex position feeds the vertex input.
    EXPECT_EQ(built->GetChannelBindings().channelPerSlot[0], 0);
    EXPECT_EQ(built->GetChannelBindings().targetMask, 1u);
    // Releases the program while its device is still the current one.
    built.reset();
    SetGfxDevice(nullptr);
}
} // namespace
} // namespace ShaderDef
