#pragma once

#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Rendering/Playable.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

// Script playables of the director tests: node classes with some or all of the four script
// callbacks. Every callback notes "<tag>:<callback>:<value>" in the shared log.
namespace DirectorTests
{
struct FrameData
{
    int32_t updateId;
    double time;
    double lastTime;
    float timeScale;
};

enum class ScriptPlayState : int32_t
{
    kPaused = 0,
    kPlaying = 1,
};

struct ScriptCallLog
{
    static std::vector<std::string>& Entries();
    static FrameData& LastFrame();
    static managed::Object*& LastPlayerData();
    static std::thread::id& LastPrepareThread();
    // Runs inside every ProcessFrame of a RecordingNode when set.
    static std::function<void()>& ProcessHook();
    static void Clear();
};

// No callbacks: thread-safe in the director's eyes.
struct PlainNode : RadirEngine::Playable
{
    int32_t tag;
};

struct RecordingNode : PlainNode
{
    void PrepareFrame(FrameData frame);
    void ProcessFrame(FrameData frame, managed::Object* playerData);
    void OnSetTime(float time);
    void OnSetPlayState(ScriptPlayState state);
};

struct PrepareOnlyNode : PlainNode
{
    void PrepareFrame(FrameData frame);
};

// ProcessFrame raises System.InvalidOperationException.
struct ThrowingNode : PlainNode
{
    void ProcessFrame(FrameData frame, managed::Object* playerData);
};

// Inherits its callbacks.
struct DerivedRecordingNode : RecordingNode
{
};

RADIR_MANAGED_TYPE(FrameData);
RADIR_MANAGED_TYPE(ScriptPlayState);
RADIR_MANAGED_TYPE(PlainNode);
RADIR_MANAGED_TYPE(RecordingNode);
RADIR_MANAGED_TYPE(PrepareOnlyNode);
RADIR_MANAGED_TYPE(ThrowingNode);
RADIR_MANAGED_TYPE(DerivedRecordingNode);

extern const managed::ImageDefinition kDirectorTestImage;
} // namespace DirectorTests
