/*
 * Checks the rules by which a procedural material adjusts input values, steps its time animation,
 * derives clone flags, resolves alpha sources and restores stored data. The tests build materials
 * on the stack and read the resulting fields and flags directly. ApplyInputValue is the common
 * entry for input changes: it stores the adjusted value and raises the flags that say what is due.
 * The storage tests read old or freshly written data into a second material and compare the flags.
 */
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterial.h"
#include "Runtime/ProceduralMaterials/ProceduralTexture.h"
#include "Runtime/ProceduralMaterials/SubstanceArchive.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Type and value keep their defaults; the unchanged-value check below relies on the default value
// being equal to SubstanceValue {}.
SubstanceInput MakeInput(int32_t internalType, uint32_t flags, float minimum, float maximum)
{
    SubstanceInput input;
    input.internalType = internalType;
    input.flags = flags;
    input.minimum = minimum;
    input.maximum = maximum;
    return input;
}
} // namespace

// Integers get 0.5 added and are cut toward zero: 2.6 becomes 3 and the clamp makes it 2, while
// -1.7 becomes -1.2 and is stored as -1, where a floor would give -2. A minimum of 1.9 ends up as
// 1 for an integer.
TEST(ProceduralMaterial, InputValuesAreRoundedAndClampedByTheirType)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With crossed limits (3 and 1) the order of the comparisons shows: 0.5 is below the minimum
    // and becomes 3 without then being held to the maximum, while 3.5 passes the minimum and
    // becomes 1. Nested min and max calls would give one result for both.
    const struct
    {
        const char* what;
        int32_t internalType;
        uint32_t flags;
        float minimum, maximum, value, stored;
    } cases[] = {
        {"clamped integer above the maximum", kSubstanceInteger1, kSubstanceInputClamp, 0, 2, 2.6f, 2.0f},
        {"unclamped integer rounds half up", kSubstanceInteger1, 0, 0, 2, -1.7f, -1.0f},
        {"clamped integer below the minimum", kSubstanceInteger2, kSubstanceInputClamp, 1.9f, 5, 0.2f, 1.0f},
        {"clamped float", kSubstanceFloat1, kSubstanceInputClamp, 0, 1, 1.5f, 1.0f},
        {"minimum above maximum, below", kSubstanceFloat1, kSubstanceInputClamp, 3, 1, 0.5f, 3.0f},
        {"minimum above maximum, above", kSubstanceFloat1, kSubstanceInputClamp, 3, 1, 3.5f, 1.0f},
        {"unclamped float", kSubstanceFloat3, 0, 0, 1, 7.25f, 7.25f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProceduralMaterial material(kMemBaseObject, kCreateObjectDefault);
        SubstanceInput input = MakeInput(c.internalType, c.flags, c.minimum, c.maximum);
        SubstanceValue value;
        value.scalar[0] = c.value;
        material.ApplyInputValue(&input, value);
        EXPECT_EQ(input.value.scalar[0], c.stored);
        EXPECT_NE(input.flags & kSubstanceInputChanged, 0u);
    }

    ProceduralMaterial material(kMemBaseObject, kCreateObjectDefault);
    SubstanceInput input = MakeInput(kSubstanceFloat1, kSubstanceInputClamp, 0, 1);
    SubstanceValue value;
    value.scalar[0] = nan;
    material.ApplyInputValue(&input, value);
    // Comparisons with NaN are false, so neither limit replaces it, even with the clamp on.
    EXPECT_TRUE(std::isnan(input.value.scalar[0]));

    // The current value marks nothing; a texture always counts as changed; an enumeration takes
    // its first choice for an unknown value.
    SubstanceInput same = MakeInput(kSubstanceFloat1, 0, 0, 1);
    material.ApplyInputValue(&same, SubstanceValue {});
    EXPECT_EQ(same.flags & kSubstanceInputChanged, 0u);
    SubstanceInput texture = MakeInput(kSubstanceImage, 0, 0, 1);
    texture.type = kSubstanceInputTexture;
    material.ApplyInputValue(&texture, SubstanceValue {});
    EXPECT_NE(texture.flags & kSubstanceInputChanged, 0u);
    SubstanceInput choice = MakeInput(kSubstanceInteger1, 0, 0, 1);
    choice.type = kSubstanceInputEnumeration;
    choice.enumValues = {{4, CoreString("four")}, {6, CoreString("six")}};
    SubstanceValue five;
    five.scalar[0] = 5.0f;
    // 5 is neither 4 nor 6, so the first entry is stored instead of the given value.
    material.ApplyInputValue(&choice, five);
    EXPECT_EQ(choice.value.scalar[0], 4.0f);
    // A null input must be accepted; the check is that the call returns.
    material.ApplyInputValue(nullptr, five);
}

TEST(ProceduralMaterial, ACachedMaterialsChangedInputMarksTheCacheStale)
{
    ProceduralMaterial material(kMemBaseObject, kCreateObjectDefault);
    ProceduralMaterialData& data = material.GetSubstanceData();
    data.m_LoadingBehavior = 4;
    data.m_Inputs = {MakeInput(kSubstanceFloat1, 0, 0, 1), MakeInput(kSubstanceFloat1, 0, 0, 1)};
    SubstanceValue value;
    value.scalar[0] = 0.5f;
    material.ApplyInputValue(&data.m_Inputs[0], value);
    EXPECT_NE(data.m_Flags & ProceduralMaterialData::kFlagInputsChanged, 0u);
    EXPECT_NE(data.m_Flags & ProceduralMaterialData::kFlagGenerateAll, 0u);
    // The second input was not touched, yet it is due as well: one change makes the other inputs
    // be pushed again.
    EXPECT_NE(data.m_Inputs[1].flags & kSubstanceInputPush, 0u);
}

TEST(ProceduralMaterial, TheTimeAnimationStepsAtItsRateOrWhenTimeGoesBack)
{
    ProceduralMaterial material(kMemBaseObject, kCreateObjectDefault);
    SubstanceInput time = MakeInput(kSubstanceFloat1, 0, 0, 100);
    time.name = "$time";
    material.GetSubstanceData().m_Inputs.push_back(time);
    // Steps are measured from this time. At a rate of 42, 1.03 is 30 thousandths later and does
    // nothing, while 1.05 is 50 thousandths later and steps.
    material.SetLastAnimationTime(1.0f);
    ASSERT_EQ(material.GetAnimationUpdateRate(), 42);

    material.UpdateAnimation(1.03f);
    EXPECT_EQ(material.GetPendingGenerationCount(), 0);
    // A skipped update leaves the last time alone, so short frames add up to a step; moving it
    // along would keep a fast frame rate from ever stepping.
    EXPECT_EQ(material.GetLastAnimationTime(), 1.0f);
    material.UpdateAnimation(1.05f);
    EXPECT_EQ(material.GetPendingGenerationCount(), 1);
    EXPECT_EQ(material.GetSubstanceData().m_Inputs[0].value.scalar[0], 1.05f);
    // The difference is now negative, but time that went back must still step and become the new
    // reference, or the animation would stand still until 1.05 had passed again.
    material.UpdateAnimation(0.5f);
    EXPECT_EQ(material.GetPendingGenerationCount(), 2);
    EXPECT_EQ(material.GetLastAnimationTime(), 0.5f);

    // A rate of 0 switches the animation off: even a jump of 9.5 adds nothing.
    material.SetAnimationUpdateRate(0);
    material.UpdateAnimation(10.0f);
    EXPECT_EQ(material.GetPendingGenerationCount(), 2);
}

// The function clears 0xA8 and then sets 0x88, so only 0x20 is really lost: 0x1020 becomes 0x1000
// and then 0x1088, and all ones become 0xFFFFFFDF.
TEST(ProceduralMaterial, CloneFlagsDropTheConstantsAndShareTexturesAndLinkedData)
{
    EXPECT_EQ(ProceduralMaterial::GetCloneFlags(0x1020u), 0x1088u);
    EXPECT_EQ(ProceduralMaterial::GetCloneFlags(0xFFFFFFFFu), (0xFFFFFFFFu & ~0xA8u) | 0x88u);
    EXPECT_EQ(ProceduralMaterial::GetCloneFlags(0), 0x88u);
}

TEST(ProceduralMaterial, AFrozenMaterialRaises)
{
    ProceduralMaterial material(kMemBaseObject, kCreateObjectDefault);
    material.SetName("Bricks");
    material.CheckNotFrozen("Clone");
    material.GetSubstanceData().m_Flags |= ProceduralMaterialData::kFlagFrozen;
    // This program loads no class library, so the runtime can only say that the exception class
    // is missing; that the raise happens, before anything is copied, is what is checked here.
    EXPECT_THROW(material.CheckNotFrozen("Clone"), managed::ThrownException);
}

namespace
{
// Adds a constructor without arguments and the type string that the old layout below also reports,
// so both sides of a transfer name the same type.
struct StoredProceduralMaterial : ProceduralMaterial
{
    StoredProceduralMaterial()
        : ProceduralMaterial(kMemBaseObject, kCreateObjectDefault)
    {
    }
    static const char* GetTypeString() { return "ProceduralMaterial"; }
};

// The fields of a version 2 material that the reading rules look at.
struct OldProceduralMaterial
{
    int32_t maximumSize = 10;
    uint32_t flags = 0xA0021;
    CoreString prototypeName;

    static const char* GetTypeString() { return "ProceduralMaterial"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(maximumSize, "m_MaximumSize");
        transfer.Transfer(flags, "m_Flags");
        transfer.Transfer(prototypeName, "m_PrototypeName");
        transfer.Align();
    }
};
} // namespace

TEST(ProceduralMaterial, OldStoredDataGivesOneSizeForBothSidesAndTheReadRulesApply)
{
    OldProceduralMaterial old;
    StoredProceduralMaterial read;
    // Set before the read, because the old data leaves the prototype name unset and the read falls
    // back on the object's name.
    read.SetName("Marble");
    ReadThroughTree(read, old);
    EXPECT_EQ(read.GetWidth(), 10);
    EXPECT_EQ(read.GetHeight(), 10);
    EXPECT_TRUE(read.GetGenerateMipmaps());
    // The old loading-behaviour bit becomes the default behaviour, and every output is due.
    EXPECT_EQ(read.GetSubstanceData().m_LoadingBehavior, 1);
    // 0xA0021 loses 0x20000 and 0x1 and keeps 0x20. The read sets 0x80000 even when it was not
    // stored, as the round trip below shows.
    EXPECT_EQ(read.GetSubstanceData().m_Flags, 0x80020u);
    EXPECT_EQ(read.GetSubstanceData().m_PrototypeName, CoreString("Marble"));
}

TEST(ProceduralMaterial, StoredInputsRoundTripAndAreDueToBePushed)
{
    StoredProceduralMaterial source;
    source.GetSubstanceData().m_LoadingBehavior = 4;
    source.GetSubstanceData().m_Flags = 0x20000 | 0x1000;
    source.GetSubstanceData().m_PrototypeName = "Wood";
    SubstanceInput input;
    input.name = "$outputsize";
    input.value.scalar[1] = 9;
    input.flags = kSubstanceInputStoredChanged | kSubstanceInputClamp;
    input.alteredTexturesUID = {9, 3};
    input.enumValues.push_back({2, CoreString("two")});
    source.GetSubstanceData().m_Inputs.push_back(input);
    const std::vector<uint8_t> bytes = WriteBytes(source);
    // Writing changes the source as well: 0x20000 is gone from the material in memory.
    EXPECT_EQ(source.GetSubstanceData().m_Flags, 0x1000u);

    StoredProceduralMaterial read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    const ProceduralMaterialData& data = read.GetSubstanceData();
    EXPECT_EQ(data.m_LoadingBehavior, 4);
    EXPECT_EQ(data.m_Flags, 0x81000u);
    EXPECT_EQ(data.m_PrototypeName, CoreString("Wood"));
    ASSERT_EQ(data.m_Inputs.size(), 1u);
    EXPECT_EQ(data.m_Inputs[0].name, CoreString("$outputsize"));
    EXPECT_EQ(data.m_Inputs[0].value.scalar[1], 9.0f);
    // The stored-changed flag is dropped, the clamp flag survives, and the push flag is added by
    // the read.
    EXPECT_EQ(data.m_Inputs[0].flags, kSubstanceInputClamp | kSubstanceInputPush);
    EXPECT_EQ(data.m_Inputs[0].alteredTexturesUID, (std::set<uint32_t> {3, 9}));
    ASSERT_EQ(data.m_Inputs[0].enumValues.size(), 1u);
    EXPECT_EQ(data.m_Inputs[0].enumValues[0].text, CoreString("two"));
}

TEST(ProceduralMaterial, AlphaSourcesTakeTheUidOfTheFirstOutputOfTheirType)
{
    ProceduralMaterial material(kMemBaseObject, kCreateObjectDefault);
    std::vector<TextureOutputDesc>& outputs = material.GetSubstanceData().outputs;
    outputs.resize(4);
    outputs[0].type = 2;
    outputs[0].substanceTextureUID = uint64_t(11) << 32;
    outputs[1].type = 2;
    outputs[1].substanceTextureUID = uint64_t(12) << 32;
    outputs[2].alphaSource = 2;
    outputs[2].alphaSourceUID = 0x77;
    outputs[3].alphaSource = 5; // no output of that type
    outputs[3].alphaSourceUID = 0x66;
    // The source's UID fills the upper half and the lower half stays. Outputs 0 and 1 both have
    // type 2, so the first wins and 0x77 becomes (11 << 32) | 0x77.
    material.ResolveAlphaSources();
    EXPECT_EQ(outputs[2].alphaSourceUID, (uint64_t(11) << 32) | 0x77);
    EXPECT_EQ(outputs[3].alphaSourceUID, 0x66u);

    // A UID already resolved stays.
    outputs[2].alphaSourceUID = uint64_t(40) << 32;
    // A non-zero upper half counts as resolved, so a second call does not replace 40 with the 11
    // found by type.
    material.ResolveAlphaSources();
    EXPECT_EQ(outputs[2].alphaSourceUID, uint64_t(40) << 32);
}
