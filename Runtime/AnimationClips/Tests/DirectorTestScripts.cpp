/*
 * Supplies the callback bodies of the script nodes and registers those nodes, with the frame
 * struct and play state they use, as one managed image. A callback stores what it was given in the
 * function-local statics behind ScriptCallLog and appends a text entry, and a test reads these
 * back through the same accessors. The statics outlive a single test, so Clear has to run between
 * tests.
 */
#include "Runtime/AnimationClips/Tests/DirectorTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"

namespace DirectorTests
{
namespace
{
// Builds one log entry: a node with tag 3 prepared with updateId 7 gives "3:PrepareFrame:7".
void Note(const PlainNode& node, const char* callback, const std::string& value)
{
    ScriptCallLog::Entries().push_back(std::to_string(node.tag) + ":" + callback + ":" + value);
}
} // namespace

std::vector<std::string>& ScriptCallLog::Entries()
{
    static std::vector<std::string> entries;
    return entries;
}

FrameData& ScriptCallLog::LastFrame()
{
    static FrameData frame {};
    return frame;
}

managed::Object*& ScriptCallLog::LastPlayerData()
{
    static managed::Object* data = nullptr;
    return data;
}

std::thread::id& ScriptCallLog::LastPrepareThread()
{
    static std::thread::id thread;
    return thread;
}

std::function<void()>& ScriptCallLog::ProcessHook()
{
    static std::function<void()> hook;
    return hook;
}

void ScriptCallLog::Clear()
{
    Entries().clear();
    LastFrame() = {};
    LastPlayerData() = nullptr;
    LastPrepareThread() = {};
    // Dropping the hook matters as much as emptying the log: a lambda left here could still refer
    // to locals of a finished test.
    ProcessHook() = nullptr;
}

void RecordingNode::PrepareFrame(FrameData frame)
{
    ScriptCallLog::LastFrame() = frame;
    ScriptCallLog::LastPrepareThread() = std::this_thread::get_id();
    Note(*this, "PrepareFrame", std::to_string(frame.updateId));
}

void RecordingNode::ProcessFrame(FrameData frame, managed::Object* playerData)
{
    ScriptCallLog::LastFrame() = frame;
    ScriptCallLog::LastPlayerData() = playerData;
    Note(*this, "ProcessFrame", std::to_string(frame.updateId));
    // The hook runs after the entry and the statics are written, so it can already see this call.
    // Calling an empty std::function would throw.
    if (ScriptCallLog::ProcessHook())
        ScriptCallLog::ProcessHook()();
}

void RecordingNode::OnSetTime(float time)
{
    // std::to_string prints six decimals, so 0.5 is logged as "0.500000".
    Note(*this, "OnSetTime", std::to_string(time));
}

void RecordingNode::OnSetPlayState(ScriptPlayState state)
{
    Note(*this, "OnSetPlayState", std::to_string(int(state)));
}

void PrepareOnlyNode::PrepareFrame(FrameData frame)
{
    Note(*this, "PrepareFrame", std::to_string(frame.updateId));
}

void ThrowingNode::ProcessFrame(FrameData frame, managed::Object*)
{
    // Noted before the raise, so the log shows that the call arrived.
    Note(*this, "ProcessFrame", std::to_string(frame.updateId));
    managed::RaiseInvalidOperation("node failed");
}

RADIR_MANAGED_STRUCT(FrameData, "DirectorTests", "FrameData")
{
    RADIR_FIELD(updateId);
    RADIR_FIELD(time);
    RADIR_FIELD(lastTime);
    RADIR_FIELD(timeScale);
}

RADIR_MANAGED_ENUM(ScriptPlayState, "DirectorTests", "ScriptPlayState")

RADIR_MANAGED_CLASS(PlainNode, RadirEngine::Playable, "DirectorTests", "PlainNode")
{
    RADIR_FIELD(tag);
}

RADIR_MANAGED_CLASS(RecordingNode, PlainNode, "DirectorTests", "RecordingNode")
{
    RADIR_METHOD(PrepareFrame);
    RADIR_METHOD(ProcessFrame);
    RADIR_METHOD(OnSetTime);
    RADIR_METHOD(OnSetPlayState);
}

RADIR_MANAGED_CLASS(PrepareOnlyNode, PlainNode, "DirectorTests", "PrepareOnlyNode")
{
    RADIR_METHOD(PrepareFrame);
}

RADIR_MANAGED_CLASS(ThrowingNode, PlainNode, "DirectorTests", "ThrowingNode")
{
    RADIR_METHOD(ProcessFrame);
}

RADIR_MANAGED_CLASS(DerivedRecordingNode, RecordingNode, "DirectorTests", "DerivedRecordingNode") { }

// A node class added above has to be listed here too to become part of the image.
const managed::ImageDefinition kDirectorTestImage = managed::MakeImageDefinition<FrameData, ScriptPlayState, PlainNode,
    RecordingNode, PrepareOnlyNode, ThrowingNode, DerivedRecordingNode>("DirectorTests.dll");
} // namespace DirectorTests
