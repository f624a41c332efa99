/*
 * Tests a clip whose samples and positions are handled by script callbacks. Plain functions stand
 * in for the managed delegates: ScriptClip attaches them to the clip's managed wrapper, and the
 * tests then call the static kit callbacks with the clip's sound. The functions leave their traces
 * in globals, since they get no test object to write to.
 */
#include "Runtime/Audio/Tests/AudioSceneFixture.h"

#include "Platform/AudioKit/Sound.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptApi/Audio/AudioClip.h"

#include <cstring>

namespace
{
int gFeedCalls = 0;
// Starts at -1, which no test passes, so a position that was never reported shows.
int32_t gFeedPosition = -1;

// Writes each element's index as its value, so the copied floats show both order and count.
void FeedRamp(managed::Object*, managed::ArrayOf<float>* data)
{
    for (size_t i = 0; i < size_t(data->length); ++i)
        (*data)[i] = float(i);
    ++gFeedCalls;
}

// Fills the array before it throws. If data from a failed call were copied, the first buffer byte
// would turn from 0xAB to 0.
void FeedAndThrow(managed::Object*, managed::ArrayOf<float>* data)
{
    FeedRamp(nullptr, data);
    managed::RaiseArgument("feed failed");
}

void NotePosition(managed::Object*, int32_t position)
{
    gFeedPosition = position;
}

class AudioClipScriptFeedTest : public AudioSceneFixture
{
protected:
    // Call this only for a clip whose managed wrapper can be had. The legacy data has to exist, or
    // the kit callbacks refuse the clip before they look at its delegates.
    RadirEngine::AudioClip& ScriptClip(AudioClip& clip, RadirEngine::PCMReaderCallback::Function reader)
    {
        clip.GetOrCreateLegacyData();
        auto* wrapper = static_cast<RadirEngine::AudioClip*>(GetManagedWrapper(&clip));
        auto* callback = static_cast<RadirEngine::PCMReaderCallback*>(
            managed::NewObject(managed::ClassOf<RadirEngine::PCMReaderCallback>()));
        // Stored as a raw pointer, so the type system no longer checks it: the function must keep
        // exactly the delegate's signature.
        callback->function = reinterpret_cast<void*>(reader);
        wrapper->m_PCMReaderCallback = callback;
        auto* position = static_cast<RadirEngine::PCMSetPositionCallback*>(
            managed::NewObject(managed::ClassOf<RadirEngine::PCMSetPositionCallback>()));
        position->function = reinterpret_cast<void*>(&NotePosition);
        wrapper->m_PCMSetPositionCallback = position;
        return *wrapper;
    }
};

// Native code finds these methods by their text names, so renaming one in the managed class would
// compile and fail only when it is looked up.
TEST_F(AudioClipScriptFeedTest, TheFeedMethodsGoByTheNamesTheManagedClipDeclares)
{
    for (const char* name : {"InvokePCMReaderCallback_Internal", "InvokePCMSetPositionCallback_Internal"})
        EXPECT_NE(FindScriptingMethodByNames("RadirEngine.dll", "RadirEngine", "AudioClip", name), nullptr) << name;
}

TEST_F(AudioClipScriptFeedTest, ReaderFillsTheKitBufferButNeverReadsPastItsFloats)
{
    AudioClip& clip = MakeClip(true);
    AudioKit::Sound* sound = clip.m_Sound.GetInstance()->sound;
    ASSERT_NE(nullptr, sound);
    uint8_t buffer[12];
    // Before ScriptClip the clip has no legacy data: the read ends the file and logs why. A null
    // sound also ends it.
    EXPECT_EQ(AudioKit::kResultFileEOF, AudioClip::ScriptPCMReadCallback(sound, buffer, 8));
    EXPECT_TRUE(Logged("Trying to call static FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD_SOUND *, void *, "
                       "unsigned int) on non-legacy AudioClip!"));
    EXPECT_EQ(AudioKit::kResultFileEOF, AudioClip::ScriptPCMReadCallback(nullptr, buffer, 8));

    ScriptClip(clip, &FeedRamp);
    // The pattern makes untouched bytes visible.
    std::memset(buffer, 0xAB, sizeof(buffer));
    // 10 bytes ask for 2 floats: the two bytes after them stay as they were.
    EXPECT_EQ(AudioKit::kResultOK, AudioClip::ScriptPCMReadCallback(sound, buffer, 10));
    float values[2];
    // Copied out instead of cast, as the byte buffer need not be aligned for floats.
    std::memcpy(values, buffer, sizeof(values));
    EXPECT_EQ(0.0f, values[0]);
    EXPECT_EQ(1.0f, values[1]);
    EXPECT_EQ(0xAB, buffer[8]);
    EXPECT_EQ(0xAB, buffer[9]);
}

TEST_F(AudioClipScriptFeedTest, ThrowingReaderCopiesNothingAndPositionsReachTheScript)
{
    AudioClip& clip = MakeClip(true);
    AudioKit::Sound* sound = clip.m_Sound.GetInstance()->sound;
    ScriptClip(clip, &FeedAndThrow);
    uint8_t buffer[8];
    std::memset(buffer, 0xAB, sizeof(buffer));
    // Drops earlier messages, so the count below covers this read alone.
    Messages().clear();
    // The exception is logged once and does not pass into the kit, which still gets an OK result.
    EXPECT_EQ(AudioKit::kResultOK, AudioClip::ScriptPCMReadCallback(sound, buffer, 8));
    EXPECT_EQ(0xAB, buffer[0]);
    EXPECT_EQ(1u, CountLogged("ArgumentException"));

    EXPECT_EQ(AudioKit::kResultOK, AudioClip::ScriptPCMSetPositionCallback(sound, 0, 1234, AudioKit::kTimeUnitPCM));
    EXPECT_EQ(1234, gFeedPosition);
    EXPECT_EQ(20, AudioClip::ScriptPCMSetPositionCallback(nullptr, 0, 1, AudioKit::kTimeUnitPCM));
}
} // namespace
