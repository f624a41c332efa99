#pragma once

#include "Runtime/AnimationClips/Director/DirectorBinding.h"
#include "Runtime/AnimationClips/Director/DirectorManager.h"
#include "Runtime/AnimationClips/Director/DirectorPlayer.h"
#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/AnimationClips/Tests/DirectorTestScripts.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Platform/ScriptingRuntime/TypeOf.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A concrete player for the tests: the plain player's behaviour, with the time mode, stage and
// extra stage callbacks a test sets, counting its graph-change reports.
class TestDirectorPlayer : public DirectorPlayer
{
    RADIR_OBJECT_CLASS(TestDirectorPlayer, DirectorPlayer, 310)

public:
    TestDirectorPlayer(MemoryLabel label, ObjectCreationMode mode);
    RADIR_DECLARE_RUN_TRANSFER

    void GetStageCallbacks(dynamic_array<DirectorStageCallback>& callbacks) override;
    void OnGraphChanged(PlayableFrameInfo& frame, Playable* root, int port) override;
    DirectorTimeMode GetTimeMode() const override { return timeMode; }
    void SelectStage() override;

    DirectorTimeMode timeMode = kDirectorTimeModeGameTime;
    DirectorStage stage = kDirectorStageProcessFrame;
    std::vector<DirectorStageCallback> extraCallbacks;
    int graphChanges = 0;
};

// Script playables on the scripting runtime, the natives called through their registered
// names, and every log message kept. Nodes and players a test makes are released after it.
class PlayableTest : public testing::Test
{
public:
    static std::vector<std::string>& Messages();

protected:
    void SetUp() override;
    void TearDown() override;

    // A new wrapper of the class with its native node (InstantiateEnginePlayable).
    static ScriptingObjectPtr MakeWrapper(ScriptingClassPtr klass, int tag);
    template<class Script = DirectorTests::PlainNode> static Playable* MakeNode(int tag = 0)
    {
        return NodeOf(MakeWrapper(managed::ClassOf<Script>(), tag));
    }
    static Playable* NodeOf(ScriptingObjectPtr wrapper);
    static ScriptingObjectPtr WrapperOf(Playable* node) { return node->GetScriptObject(); }
    // The internal call registered under "RadirEngine.Experimental.Director.Playable::<member>".
    template<class Function> static Function Call(const char* member)
    {
        return reinterpret_cast<Function>(ResolveCall(member));
    }
    static void* ResolveCall(const char* member);
    // The full name of the managed exception the call raised and its message; empty when none.
    template<class F> static std::string Raised(F&& call);

    bool Logged(const std::string& text) const;
    static std::vector<std::string>& Calls() { return DirectorTests::ScriptCallLog::Entries(); }
};

// Adds real player-loop frames, whose hooks the director fills, and players.
class DirectorTest : public PlayableTest, protected PlayerFrameDriver
{
protected:
    void SetUp() override;
    void TearDown() override;

    TestDirectorPlayer& MakePlayer();
    static DirectorManager& Manager() { return GetDirectorManager(); }

private:
    std::vector<TestDirectorPlayer*> m_Players;
};

std::string DescribeRaised(const void* exception);

template<class F> std::string PlayableTest::Raised(F&& call)
{
    try
    {
        call();
    }
    catch (const managed::ThrownException& thrown)
    {
        return DescribeRaised(thrown.GetException());
    }
    return "";
}
