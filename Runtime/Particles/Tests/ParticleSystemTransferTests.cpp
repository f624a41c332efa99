/*
 * Checks the stored layout of a particle system by writing it to bytes and reading it back as a
 * plain stream, with swapped byte order and through a type tree. Configure and ExpectConfigured
 * are a pair: the first fills a system with non-default values and the second checks them on the
 * system that was read. Other tests pin byte offsets, the clamping of bad values, the upgrade from
 * version 1, the run state marked by reads and the handling of truncated data. Any change to the
 * field order moves the offsets that two of these tests hold as numbers.
 */
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ColorBySpeedModule.h"
#include "Runtime/Particles/Modules/ColorModule.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationBySpeedModule.h"
#include "Runtime/Particles/Modules/RotationModule.h"
#include "Runtime/Particles/Modules/SizeBySpeedModule.h"
#include "Runtime/Particles/Modules/SizeModule.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleSystemRunState.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/Serialization/AnimationCurveTransfer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Owns the systems that its tests create, so that a test may make several and leave early on a
// fatal assertion without leaking them.
class ParticleSystemTransferTests : public LayoutTransferTest
{
protected:
    void TearDown() override
    {
        // The systems go before the base class tears down what they may still rely on.
        for (ParticleSystem* system : m_Systems)
            DestroyObjectNow(system);
        LayoutTransferTest::TearDown();
    }
    // The list holds pointers, so a reference returned earlier stays valid when later calls make
    // the list grow.
    ParticleSystem& System()
    {
        m_Systems.push_back(&NewParticleSystem());
        return *m_Systems.back();
    }

private:
    std::vector<ParticleSystem*> m_Systems;
};

// Non-default values in the main parameters and in a field of every module.
void Configure(ParticleSystem& system)
{
    ParticleSystemParameters& parameters = system.GetParameters();
    parameters.lengthInSec = 3.5f;
    // The state and the scalar are both changed, because they are separate stored fields of the
    // curve.
    parameters.startDelay.minMaxState = kMinMaxCurveTwoConstants;
    parameters.startDelay.scalar = 0.75f;
    parameters.speed = 2.0f;
    parameters.randomSeed = 12345;
    parameters.looping = false;
    parameters.prewarm = true;
    parameters.playOnAwake = false;
    parameters.moveWithTransform = false;
    parameters.scalingMode = 0;
    system.GetInitialModule().maxNumParticles = 77;
    system.GetInitialModule().startColor.maxColor = ColorRGBA32(1, 2, 3, 4);
    system.GetInitialModule().rotation3D = true;
    system.GetShapeModule().type = ShapeModule::kBox;
    // Only the instance ID is stored and compared; no mesh needs to exist for 42. The sub-emitter
    // at the end uses -8, so a negative ID makes the trip too.
    system.GetShapeModule().m_Mesh.SetInstanceID(42);
    system.GetEmissionModule().m_BurstCount = 2;
    // The second entry is set, not the first, so the fixed-size burst array has to keep its
    // element positions.
    system.GetEmissionModule().burstMaxCounts[1] = 50;
    system.GetSizeModule().enabled = true;
    system.GetRotationModule().separateAxes = true;
    system.GetColorModule().gradient.minMaxState = kMinMaxGradientTwoColors;
    system.GetUVModule().tilesX = 4;
    system.GetVelocityModule().inWorldSpace = true;
    system.GetInheritVelocityModule().m_Mode = 1;
    system.GetForceModule().randomizePerFrame = true;
    system.GetExternalForcesModule().multiplier = 3.0f;
    system.GetClampVelocityModule().dampen = 0.25f;
    system.GetSizeBySpeedModule().range = Vector2f(1.0f, 2.0f);
    system.GetRotationBySpeedModule().range = Vector2f(3.0f, 4.0f);
    system.GetColorBySpeedModule().range = Vector2f(5.0f, 6.0f);
    system.GetCollisionModule().quality = 2;
    // The top bits differ from byte to byte in a pattern that fills the whole 32-bit mask, so a
    // mask cut to fewer bits would not compare equal.
    system.GetCollisionModule().collidesWith = 0x0F0F0F0Fu;
    system.GetSubModule().subEmitterDeath1.SetInstanceID(-8);
}

void ExpectConfigured(ParticleSystem& system)
{
    const ParticleSystemParameters& parameters = system.GetParameters();
    EXPECT_EQ(parameters.lengthInSec, 3.5f);
    EXPECT_EQ(parameters.startDelay.minMaxState, kMinMaxCurveTwoConstants);
    EXPECT_EQ(parameters.startDelay.scalar, 0.75f);
    // Configure does not set this flag; it has to be true after a read for a delay made of two
    // constants.
    EXPECT_TRUE(parameters.startDelay.isOptimized);
    EXPECT_EQ(parameters.speed, 2.0f);
    EXPECT_EQ(parameters.randomSeed, 12345u);
    EXPECT_FALSE(parameters.looping);
    EXPECT_TRUE(parameters.prewarm);
    EXPECT_FALSE(parameters.playOnAwake);
    EXPECT_FALSE(parameters.moveWithTransform);
    EXPECT_EQ(parameters.scalingMode, 0);
    EXPECT_EQ(system.GetInitialModule().maxNumParticles, 77);
    EXPECT_EQ(system.GetInitialModule().startColor.maxColor, ColorRGBA32(1, 2, 3, 4));
    EXPECT_TRUE(system.GetInitialModule().rotation3D);
    EXPECT_EQ(system.GetShapeModule().type, ShapeModule::kBox);
    EXPECT_EQ(system.GetShapeModule().m_Mesh.GetInstanceID(), 42);
    EXPECT_EQ(system.GetEmissionModule().m_BurstCount, 2);
    EXPECT_EQ(system.GetEmissionModule().burstMaxCounts[1], 50);
    EXPECT_TRUE(system.GetSizeModule().enabled);
    EXPECT_TRUE(system.GetRotationModule().separateAxes);
    EXPECT_EQ(system.GetColorModule().gradient.minMaxState, kMinMaxGradientTwoColors);
    EXPECT_EQ(system.GetUVModule().tilesX, 4);
    EXPECT_TRUE(system.GetVelocityModule().inWorldSpace);
    EXPECT_EQ(system.GetInheritVelocityModule().m_Mode, 1);
    EXPECT_TRUE(system.GetForceModule().randomizePerFrame);
    EXPECT_EQ(system.GetExternalForcesModule().multiplier, 3.0f);
    EXPECT_EQ(system.GetClampVelocityModule().dampen, 0.25f);
    EXPECT_EQ(system.GetSizeBySpeedModule().range.y, 2.0f);
    EXPECT_EQ(system.GetRotationBySpeedModule().range.x, 3.0f);
    EXPECT_EQ(system.GetColorBySpeedModule().range.x, 5.0f);
    EXPECT_EQ(system.GetCollisionModule().quality, 2);
    EXPECT_EQ(system.GetCollisionModule().collidesWith, 0x0F0F0F0Fu);
    EXPECT_EQ(system.GetSubModule().subEmitterDeath1.GetInstanceID(), -8);
}

// The modules in their stored order. The layout test searches for them one after another, so a new
// module belongs at its place in the transfer order, not at the end by habit.
const char* const kModuleNames[]
    = {"InitialModule", "ShapeModule", "EmissionModule", "SizeModule", "RotationModule", "ColorModule", "UVModule",
        "VelocityModule", "InheritVelocityModule", "ForceModule", "ExternalForcesModule", "ClampVelocityModule",
        "SizeBySpeedModule", "RotationBySpeedModule", "ColorBySpeedModule", "CollisionModule", "SubModule"};
} // namespace

TEST_F(ParticleSystemTransferTests, RoundTripsThroughStreamSwappedAndTypeTreeReads)
{
    ParticleSystem& written = System();
    Configure(written);
    // The wrapper only points at the system, so the system must outlive it.
    StoredParticleSystem stored {&written};
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    const TypeTree tree = BuildTree(stored);

    ParticleSystem& streamed = System();
    StoredParticleSystem streamedTarget {&streamed};
    // Equal sizes mean that the reader consumed the whole record; a field skipped or read twice
    // would shift the count.
    EXPECT_EQ(ReadBytes<StreamReadTransfer>(streamedTarget, bytes), bytes.size());
    ExpectConfigured(streamed);

    std::vector<uint8_t> bigEndian = bytes;
    size_t position = 0;
    // The tree supplies the width of the fields, which the bytes alone do not tell: a 4-byte float
    // has to be reversed while a one-byte flag stays as it is.
    ASSERT_TRUE(SwapToBigEndian(tree.Root(), bigEndian, position));
    // The walk must end exactly at the end of the record; otherwise part of it would still be in
    // the old byte order and the next read would mean nothing.
    ASSERT_EQ(position, bytes.size());
    ParticleSystem& swapped = System();
    StoredParticleSystem swappedTarget {&swapped};
    EXPECT_EQ(ReadBytes<SwappedStreamReadTransfer>(swappedTarget, bigEndian), bytes.size());
    ExpectConfigured(swapped);

    ParticleSystem& throughTree = System();
    StoredParticleSystem treeTarget {&throughTree};
    ReadThroughTree(treeTarget, stored);
    ExpectConfigured(throughTree);
    // Writing the system again and comparing bytes also covers the fields that ExpectConfigured
    // does not look at.
    EXPECT_EQ(WriteBytes(treeTarget), bytes);
}

TEST_F(ParticleSystemTransferTests, FlagsAreOneByteEachWithTheScalingModeRightAfter)
{
    ParticleSystem& system = System();
    Configure(system);
    // Four different bytes make the position and the byte order of the mode visible: it is stored
    // lowest byte first, as 4, 3, 2, 1.
    system.GetParameters().scalingMode = 0x01020304;
    StoredParticleSystem stored {&system};
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    // The game object reference (12), the length (4), the start delay with its two two-key
    // curves (104), the speed and the seed (8).
    const size_t flags = 12 + 4 + 104 + 8;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + flags, bytes.begin() + flags + 8),
        (std::vector<uint8_t> {0, 1, 0, 0, 4, 3, 2, 1}));
    // The initial module starts its "enabled" byte there, padded to 4.
    EXPECT_EQ(bytes[flags + 8], 1);
    EXPECT_EQ(bytes[flags + 9], 0);

    const std::string described = DescribeTree(BuildTree(stored));
    size_t at = 0;
    for (const char* field : {"PPtr<GameObject> m_GameObject", "float lengthInSec 4", "MinMaxCurve startDelay",
             "float speed 4", "unsigned int randomSeed 4", "bool looping 1 0", "bool prewarm 1 0",
             "bool playOnAwake 1 0", "bool moveWithTransform 1 0", "int scalingMode 4"})
    {
        // Each search starts where the last match was found, so the fields must appear in this
        // order and not merely be present. The trailing 0 after the size of a flag means no
        // alignment, which is why four flags fit in four bytes.
        at = described.find(field, at);
        ASSERT_NE(at, std::string::npos) << field << "\n" << described;
    }
    for (const char* module : kModuleNames)
    {
        // RunTransfer opens the object's own root inside the helper's, so fields sit a level lower.
        const std::string node = std::string("2 ") + module + " " + module;
        // Continues from the last parameter field, so the modules must follow the parameters, and
        // one another, in the listed order.
        at = described.find(node, at);
        ASSERT_NE(at, std::string::npos) << node << "\n" << described;
        const std::string enabled = std::string("3 bool enabled 1 ") + std::to_string(kMetaAlignBytes);
        // The match must lie directly after the line break that ends the module's own line, so the
        // flag has to be the module's first field. Unlike the flags above, it carries the align
        // mark, which pads it to four bytes.
        EXPECT_EQ(described.find(enabled, at), described.find('\n', at) + 1) << module;
    }
    EXPECT_NE(described.find("MinMaxCurve startDelay"), std::string::npos);
}

TEST_F(ParticleSystemTransferTests, OutOfRangeStoredValuesAreClamped)
{
    // Stored values beside the values expected after reading. The first row lies below the limits,
    // so 0 becomes 0.1 and the negative speed and delay become 0. The second exceeds the upper
    // length limit of 100000 while its speed and delay are kept. The third shows that NaN, which
    // compares false with everything, ends at the lower limit.
    const struct
    {
        float length;
        float speed;
        float delay;
        float expectedLength;
        float expectedSpeed;
        float expectedDelay;
    } cases[] = {
        {0.0f, -1.0f, -2.0f, 0.1f, 0.0f, 0.0f},
        {200000.0f, 3.0f, 4.0f, 100000.0f, 3.0f, 4.0f},
        {std::nanf(""), std::nanf(""), std::nanf(""), 0.1f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& written = System();
        StoredParticleSystem stored {&written};
        std::vector<uint8_t> bytes = WriteBytes(stored);
        // Bad values are patched into the bytes, so the check is made on the read and not on the
        // write. The offsets follow the layout above: the length after the 12-byte reference, the
        // delay's scalar first in its curve at 16, and the speed at 16 + 104 = 120.
        std::memcpy(&bytes[12], &c.length, 4);
        std::memcpy(&bytes[16], &c.delay, 4);
        std::memcpy(&bytes[120], &c.speed, 4);
        ParticleSystem& read = System();
        StoredParticleSystem target {&read};
        ReadBytes<StreamReadTransfer>(target, bytes);
        EXPECT_EQ(read.GetParameters().lengthInSec, c.expectedLength) << c.length;
        EXPECT_EQ(read.GetParameters().speed, c.expectedSpeed) << c.speed;
        EXPECT_EQ(read.GetParameters().startDelay.scalar, c.expectedDelay) << c.delay;
    }

    // The modules' own checks run after their transfer.
    ParticleSystem& modules = System();
    // Here the bad values are set on the object and written as they are, so the reading side is
    // what corrects them.
    modules.GetInitialModule().startLifetime.scalar = 0.0f;
    modules.GetInitialModule().maxNumParticles = -5;
    modules.GetEmissionModule().m_BurstCount = 200;
    modules.GetUVModule().cycles = 2.7f;
    modules.GetColorBySpeedModule().range = Vector2f(5.0f, 5.0f);
    modules.GetCollisionModule().m_Bounce.scalar = 7.0f;
    StoredParticleSystem stored {&modules};
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    ParticleSystem& read = System();
    StoredParticleSystem target {&read};
    ReadBytes<StreamReadTransfer>(target, bytes);
    // Expected corrections: lifetime 0 to 0.05, a limit of -5 particles to 0, 200 bursts to 4,
    // cycles 2.7 cut to 2, and bounce 7 to 2.
    EXPECT_EQ(read.GetInitialModule().startLifetime.scalar, 0.05f);
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 0);
    EXPECT_EQ(read.GetEmissionModule().m_BurstCount, 4);
    EXPECT_EQ(read.GetUVModule().cycles, 2.0f);
    // A range with equal ends would divide by zero when a speed is mapped into it, so the lower
    // end is moved down by 0.001.
    EXPECT_FLOAT_EQ(read.GetColorBySpeedModule().range.x, 4.999f);
    EXPECT_EQ(read.GetCollisionModule().m_Bounce.scalar, 2.0f);
}

namespace
{
// The version 1 layout: the start delay a plain float, no scaling mode, and an initial module of
// version 1 holding the inherited velocity.
struct InitialModuleVersion1
{
    bool enabled = true;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 33;
    static const char* GetTypeString() { return "InitialModule"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(enabled, "enabled");
        // Pads the one-byte flag to four bytes, so the float after it starts on a multiple of
        // four.
        transfer.Align();
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
    }
};

// A stand-alone picture of the old record, used only to produce data and its type tree. Type and
// field names must match the current ones, since reading through a tree finds fields by name; the
// modules after the initial one are simply absent.
struct ParticleSystemVersion1
{
    PPtr<Radir::GameObject> gameObject;
    float lengthInSec = 4.0f;
    float startDelay = 1.5f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;
    InitialModuleVersion1 initial;
    static const char* GetTypeString() { return "ParticleSystem"; }
    template<class T> void Transfer(T& transfer)
    {
        // The version marks the data as old, which is what sends the reader through its
        // conversions.
        transfer.SetVersion(1);
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
        transfer.Transfer(initial, "InitialModule");
    }
};
} // namespace

TEST_F(ParticleSystemTransferTests, Version1DataGetsTheShapeScalingTheDelayCurveAndInheritedVelocity)
{
    ParticleSystemVersion1 stored;
    stored.initial.inheritVelocity = 0.6f;
    ParticleSystem& read = System();
    // The system is read by the layout of the old struct, so fields that it lacks have to come
    // from the conversion or keep the system's defaults.
    ReadObjectThroughStoredLayout(read, stored);
    const ParticleSystemParameters& parameters = read.GetParameters();
    EXPECT_EQ(parameters.scalingMode, ParticleSystemParameters::kScalingShape);
    EXPECT_EQ(parameters.lengthInSec, 4.0f);
    // The plain float 1.5 becomes a constant curve with 1.5 as its scalar.
    EXPECT_EQ(parameters.startDelay.minMaxState, kMinMaxCurveConstant);
    EXPECT_EQ(parameters.startDelay.scalar, 1.5f);
    EXPECT_TRUE(parameters.startDelay.isOptimized);
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 33);
    const InheritVelocityModule& inherit = read.GetInheritVelocityModule();
    // The stored 0.6 belonged to the initial module; it now arrives as a constant curve in another
    // module, which has to be switched on for the value to count.
    EXPECT_TRUE(inherit.enabled);
    EXPECT_EQ(inherit.m_Curve.minMaxState, kMinMaxCurveConstant);
    EXPECT_EQ(inherit.m_Curve.scalar, 0.6f);
    EXPECT_TRUE(inherit.m_Curve.isOptimized);
    EXPECT_TRUE(read.GetRunState().transformDirty) << "the scaling mode changed from 1 to 2";

    // No inherited velocity leaves the module as it was.
    stored.initial.inheritVelocity = 0.0f;
    ParticleSystem& without = System();
    ReadObjectThroughStoredLayout(without, stored);
    EXPECT_FALSE(without.GetInheritVelocityModule().enabled);

    // Current data never reads the legacy field.
    ParticleSystem& current = System();
    // Set only in memory on a system written with the current layout. The value must not switch on
    // the other module after the read.
    current.GetInitialModule().inheritVelocity = 5.0f;
    StoredParticleSystem currentStored {&current};
    ParticleSystem& currentRead = System();
    StoredParticleSystem currentTarget {&currentRead};
    ReadThroughTree(currentTarget, currentStored);
    EXPECT_FALSE(currentRead.GetInheritVelocityModule().enabled);
    // Both sides use the default scaling mode, so reading it changes nothing and marks nothing.
    EXPECT_FALSE(currentRead.GetRunState().transformDirty);
}

TEST_F(ParticleSystemTransferTests, OnlyReadsMarkTheRunState)
{
    ParticleSystem& system = System();
    // Differs from the default of 1, so a fresh system that reads this data sees its scaling mode
    // change.
    system.GetParameters().scalingMode = 2;
    StoredParticleSystem stored {&system};
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    // Writing goes through the same transfer code as reading, so the marks have to depend on the
    // direction.
    EXPECT_FALSE(system.GetRunState().proceduralDisabled);
    EXPECT_FALSE(system.GetRunState().transformDirty);

    ParticleSystem& read = System();
    StoredParticleSystem target {&read};
    ReadBytes<StreamReadTransfer>(target, bytes);
    // This mark comes with the read itself, while the transform mark below needs the scaling mode
    // to have changed, here from 1 to 2.
    EXPECT_TRUE(read.GetRunState().proceduralDisabled);
    EXPECT_TRUE(read.GetRunState().transformDirty);

    // The same scaling mode again is no change.
    read.GetRunState().transformDirty = false;
    ReadBytes<StreamReadTransfer>(target, bytes);
    EXPECT_FALSE(read.GetRunState().transformDirty);
}

TEST_F(ParticleSystemTransferTests, ATruncatedRecordStopsAtItsEnd)
{
    ParticleSystem& written = System();
    Configure(written);
    StoredParticleSystem stored {&written};
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    // The cuts fall before the first field, inside the start delay, somewhere in the middle and
    // one byte before the end. At 20 bytes, for example, the reference, the length and the delay's
    // scalar are present, but the rest of that curve is gone.
    for (size_t length : {size_t(0), size_t(20), bytes.size() / 2, bytes.size() - 1})
    {
        // A copy of exactly this length, so a read beyond the cut leaves the vector's contents
        // instead of quietly finding the rest of the record.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + ptrdiff_t(length));
        ParticleSystem& read = System();
        StoredParticleSystem target {&read};
        TransferLogCapture log;
        ReadBytes<StreamReadTransfer>(target, cut);
        // Even one absent byte has to be reported, not filled in silently.
        EXPECT_TRUE(log.Contains("is corrupted!")) << length;
        // What was read is validated like anything else.
        EXPECT_GE(read.GetParameters().lengthInSec, 0.1f);
        // The burst count indexes fixed arrays of four, so it has to stay within them even when
        // the record ends early.
        EXPECT_LE(read.GetEmissionModule().m_BurstCount, 4);
    }
}
