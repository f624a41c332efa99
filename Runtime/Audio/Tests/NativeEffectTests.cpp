/*
 * Checks how the audio effect definitions that plugins hand over become effects, how a spatializer
 * is picked by name and how an effect's unit behaves while mixing. Two small plugins give out
 * static definitions through callbacks, and the tests register and withdraw them around refreshes
 * of the effect list. The later tests build an effect straight from a local definition, so no
 * plugin is involved. Blocks are mixed by hand, which lets a test decide exactly which ones the
 * unit sees; the process callback leaves its findings in namespace-level variables.
 */
#include "Runtime/Audio/Effects/NativeEffect.h"
#include "Runtime/Audio/Effects/NativeEffectRegistry.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioDSPState.h"
#include "Runtime/Player/RenderingPluginList.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Everything not set here is zero, so a definition has no callbacks and no parameters until a test
// adds them.
AudioEffectDefinition MakeDefinition(const char* name, uint64_t flags = 0)
{
    AudioEffectDefinition definition {};
    definition.structSize = sizeof(AudioEffectDefinition);
    definition.parameterStructSize = sizeof(AudioEffectParameterDefinition);
    definition.flags = flags;
    // At most size minus one characters are copied into zeroed memory, so a long name is cut but
    // still terminated.
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    return definition;
}

// Two separate objects carry the same name on purpose: merging them has to go by the text, not by
// the address.
AudioEffectDefinition gEchoA = MakeDefinition("Echo");
AudioEffectDefinition gEchoB = MakeDefinition("Echo");
AudioEffectDefinition gPanner = MakeDefinition("Panner", kAudioEffectIsSpatializer);
AudioEffectDefinition gLowPass = MakeDefinition("LowPass");
AudioEffectDefinition* gPluginA[] = {&gEchoA, &gPanner};
AudioEffectDefinition* gPluginB[] = {&gEchoB, &gLowPass};

// The caller gets a pointer to the static array itself, and the returned count must match its
// length.
int DefinitionsOfA(AudioEffectDefinition*** definitions)
{
    *definitions = gPluginA;
    return 2;
}

int DefinitionsOfB(AudioEffectDefinition*** definitions)
{
    *definitions = gPluginB;
    return 2;
}

const RenderingPlugin kPluginA {nullptr, nullptr, &DefinitionsOfA};
const RenderingPlugin kPluginB {nullptr, nullptr, &DefinitionsOfB};

// Keeps the array's order, so comparing the result also checks where each effect sits.
std::vector<std::string> Names(NativeEffect** effects, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.emplace_back(effects[i]->GetName());
    return names;
}

class NativeEffectTest : public AudioManagerFixture
{
protected:
    // Runs after every test, also those that registered one plugin or none, so withdrawing an
    // unregistered plugin has to be harmless. The plugins go while the manager still exists.
    void TearDown() override
    {
        UnregisterNativePlugin(kPluginA);
        UnregisterNativePlugin(kPluginB);
        AudioManagerFixture::TearDown();
    }
};

// Four definitions with one shared name make three effects. When the first plugin goes, "Echo"
// survives because the second still defines it.
TEST_F(NativeEffectTest, DefinitionsOfOneNameMakeOneEffectAndVanishedOnesSwapOut)
{
    AudioManager& manager = StartManager([](AudioManager& m) { m.SetDisableAudio(true); });
    RegisterNativePlugin(kPluginA);
    RegisterNativePlugin(kPluginB);
    // Starts at -1 so that the zero expected below proves the call wrote the count.
    int count = -1;
    EXPECT_EQ(nullptr, RefreshNativeEffects(count)) << "audio disabled: no effects";
    EXPECT_EQ(0, count);

    manager.SetDisableAudio(false);
    NativeEffect** effects = RefreshNativeEffects(count);
    EXPECT_EQ((std::vector<std::string> {"Echo", "Panner", "LowPass"}), Names(effects, count));

    UnregisterNativePlugin(kPluginA);
    effects = RefreshNativeEffects(count);
    // "Panner" went; the last entry took its place.
    EXPECT_EQ((std::vector<std::string> {"Echo", "LowPass"}), Names(effects, count));
}

// A name alone is not enough: "Echo" is registered but lacks the spatializer flag, so naming it
// still gives null.
TEST_F(NativeEffectTest, SpatializerIsTheRegisteredOneTheSettingsName)
{
    RegisterNativePlugin(kPluginA);
    AudioManager& manager = StartManager();
    EXPECT_EQ(nullptr, manager.GetSpatializerPlugin()) << "no name set";
    manager.SetSpatializerPluginName("Echo");
    EXPECT_EQ(nullptr, manager.GetSpatializerPlugin()) << "not a spatializer";
    manager.SetSpatializerPluginName("Panner");
    ASSERT_NE(nullptr, manager.GetSpatializerPlugin());
    EXPECT_STREQ("Panner", manager.GetSpatializerPlugin()->GetName());
    dynamic_array<NativeEffect*> spatializers(kMemTempAlloc);
    GetSpatializerEffects(spatializers);
    ASSERT_EQ(1u, spatializers.size());
    EXPECT_STREQ("Panner", spatializers[0]->GetName());
}

// What the effect saw in its auxiliary buffer at each process call.
std::vector<float> gAuxiliarySeen;
// Holds copies of the fields, so the test can look at them after the callback has returned.
struct SeenState
{
    uint32_t structSize, sampleRate, flags, version;
    uint64_t dspClock;
    void* ownerData;
} gLastState;

int RecordAuxiliary(NativeEffectState* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    gAuxiliarySeen.push_back(state->auxiliaryBuffer[0]);
    gLastState = {state->structSize, state->sampleRate, state->flags, state->version, state->dspClock, state->ownerData};
    // Passes the input through; the size is frames times channels, since the samples are
    // interleaved.
    std::memcpy(out, in, length * inChannels * sizeof(float));
    return 0;
}

TEST_F(NativeEffectTest, ProcessAfterASkippedBlockClearsTheAuxiliaryBufferFirst)
{
    AudioManager& manager = StartManager();
    AudioKit::System& system = *manager.GetAudioKitSystem();
    AudioEffectDefinition definition = MakeDefinition("Sidechain", kAudioEffectHasAuxiliaryBuffer);
    definition.process = &RecordAuxiliary;
    NativeEffect effect(definition, true);
    // Room for one block of 1024 stereo frames.
    std::vector<float> auxiliary(1024 * 2, 0.0f);
    int owner = 0;
    AudioKit::DSP* dsp = effect.CreateDSP(&system, &owner, auxiliary.data(), nullptr);
    ASSERT_NE(nullptr, dsp);
    ASSERT_EQ(0, manager.GetChannelGroup_FX_UseVolume()->addDSP(dsp, nullptr));
    gAuxiliarySeen.clear();

    const auto mixBlockWithAuxiliary = [&](float value)
    {
        // Filled again before each mix because the unit clears the buffer once it has processed.
        std::fill(auxiliary.begin(), auxiliary.end(), value);
        ASSERT_EQ(0, system.mixFrames(nullptr, 1024));
    };
    mixBlockWithAuxiliary(7.0f); // first block: nothing came before, cleared first
    mixBlockWithAuxiliary(7.0f); // follows directly: seen, then cleared
    EXPECT_EQ(0.0f, auxiliary[5]);
    ASSERT_EQ(0, dsp->setActive(false));
    ASSERT_EQ(0, system.mixFrames(nullptr, 1024)); // skipped
    ASSERT_EQ(0, dsp->setActive(true));
    mixBlockWithAuxiliary(7.0f); // after the gap: cleared first
    EXPECT_EQ((std::vector<float> {0.0f, 7.0f, 0.0f}), gAuxiliarySeen);

    EXPECT_EQ(80u, gLastState.structSize);
    EXPECT_EQ(0x10300u, gLastState.version);
    EXPECT_EQ(&owner, gLastState.ownerData);
    EXPECT_EQ(48000u, gLastState.sampleRate);
    // Four blocks were mixed and the skipped one counts too, so the last process call began at 3 *
    // 1024 = 3072.
    EXPECT_EQ(3u * 1024u, gLastState.dspClock);
    EXPECT_EQ(uint32_t(kNativeEffectUsesAuxiliaryBuffer), gLastState.flags & kNativeEffectUsesAuxiliaryBuffer);
}

// A nonzero result tells the effect that creation failed.
int RefuseCreate(NativeEffectState*)
{
    return 1;
}

// The definition also has a parameter, so the refusal happens to an effect that has parameter data
// to deal with. The caller must get null, not a half-made unit.
TEST_F(NativeEffectTest, RefusedCreationGivesNoUnitAndLeavesNothingBehind)
{
    AudioManager& manager = StartManager();
    AudioEffectDefinition definition = MakeDefinition("Refuses");
    definition.create = &RefuseCreate;
    AudioEffectParameterDefinition parameter {};
    std::strcpy(parameter.name, "Gain");
    parameter.description = "How loud";
    definition.parameters = &parameter;
    definition.numParameters = 1;
    NativeEffect effect(definition, true);
    EXPECT_EQ(nullptr, effect.CreateDSP(manager.GetAudioKitSystem(), nullptr, nullptr, nullptr));
}
} // namespace
