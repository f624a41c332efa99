/*
 * Calls the script API's application, quality, scene and async operation members from C++ and
 * checks what reaches the engine side. A native operation finished by hand takes the place of a
 * real load: it is bound to a managed handle, often handed out as the answer to a recorded scene
 * load, and completed when the test decides. The recorded calls, that answer, the behaviour log
 * and the deletion counter outlive a single test, so they are cleared or reset around their use.
 * The last two tests run player frames to check that coroutines waiting on a load resume.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/AsyncOperation.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/QualitySettings.h"
#include "ScriptApi/Assets/AsyncOperation.h"
#include "ScriptApi/Assets/SceneManager.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/QualitySettings.h"
#include "ScriptApi/Core/RunOnLoadAttribute.h"
#include "ScriptApi/Tests/BehaviourTestScripts.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/RecordingNatives.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include "Runtime/Player/Tests/PlayerFrameDriver.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace ApplicationAsyncOperationCases
{
using BindingTests::LogEntries;
using RadirEngine::SceneManagement::Scene;
using RadirEngine::SceneManagement::SceneManager;
using ScriptApiTests::CatchManaged;

// An operation the test finishes by hand; counts its deletions.
class ControlledOperation : public AsyncOperation
{
public:
    // The accessors pass the public fields straight through, so a test can change what a live
    // handle reports by writing a field.
    bool IsDone() override { return done; }
    float GetProgress() override { return progress; }
    int GetPriority() override { return priority; }
    void SetPriority(int value) override { priority = value; }
    bool GetAllowSceneActivation() override { return allowActivation; }
    void SetAllowSceneActivation(bool allow) override { allowActivation = allow; }

    // The tests read these starting values back through a handle; 0.25 is exact in binary, so the
    // progress can be compared with plain equality.
    bool done = false;
    float progress = 0.25f;
    int priority = 3;
    bool allowActivation = true;
    // Shared by all instances and not reset by the class, so a test that reads it sets it to 0
    // first.
    static inline int s_Deleted = 0;

protected:
    // Protected, so a test can neither delete an operation directly nor put one on the stack: it
    // goes away when Release drops the last reference.
    ~ControlledOperation() override { ++s_Deleted; }
};

// A finalizer the test runs itself: the collector's run, at some later point of another test, would
// find the handle released and raise into that test's log.
void FinalizeByHand(RadirEngine::AsyncOperation* handle)
{
    // Gives up the reference held through m_Ptr and leaves m_Ptr null. Call it once per handle,
    // while the handle is still bound, because finalizing an empty handle raises.
    handle->Finalize();
    managed::Heap::SuppressFinalize(handle);
}

// The handle the engine would make for an operation: the operation's first reference is the
// script's.
RadirEngine::AsyncOperation* ScriptHandleOf(AsyncOperation* operation)
{
    auto* handle = static_cast<RadirEngine::AsyncOperation*>(ScriptingObjectNew(GetCoreScriptingClasses().asyncOperation));
    // There is no Retain here: the handle takes over the count a new operation starts with.
    // Finalizing the handle therefore deletes the operation unless someone else has retained it.
    handle->m_Ptr = operation;
    return handle;
}

class ApplicationApi : public BindingTests::BindingTest
{
};

TEST_F(ApplicationApi, EachExternReachesItsNative)
{
    using RadirEngine::Application;
    // The data folder and the target frame rate are global to the program, so both are saved here
    // and put back at the end for the tests that follow.
    const std::string savedFolder = GetPlayerDataFolder();
    // The process id keeps this folder apart from that of another test process running at the same
    // time.
    const std::filesystem::path root
        = std::filesystem::temp_directory_path() / ("radir-application-api-" + std::to_string(getpid()));
    SetPlayerDataFolder(root.string());
    const int savedRate = GetTargetFrameRate();
    // The list is later compared as a whole, so calls recorded by earlier tests must be gone.
    ScriptApiTests::RecordedCalls().clear();

    EXPECT_EQ(Application::get_isPlaying(), IsPlayModeActive());
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_EQ(Application::get_platform(), 8);
    // The path is derived from the folder set above: the root followed by "Documents".
    EXPECT_EQ(Application::get_persistentDataPath()->ToUTF8(), (root / "Documents").string());
    Application::set_targetFrameRate(45);
    EXPECT_EQ(GetTargetFrameRate(), 45);
    // The host answers these two; in this program their natives record the call.
    Application::get_systemLanguage();
    Application::OpenURL(managed::String::NewFromUTF8("radir://level/3"));
    EXPECT_EQ(ScriptApiTests::RecordedCalls(),
        (std::vector<std::string> {"Application::get_systemLanguage()", "Application::OpenURL(\"radir://level/3\")"}));

    SetTargetFrameRate(savedRate);
    SetPlayerDataFolder(savedFolder);
    // A folder that was never created is no error here; remove_all then just removes nothing.
    std::filesystem::remove_all(root);
}

// The scene load's recorder goes back in front of the bridge's call, whichever of the two an
// extern resolves first.
TEST_F(ApplicationApi, QualityFactsComeFromTheSettingsAndTheLoadTypeStartsAtZero)
{
    PlayerFrameDriver frames; // the quality settings in their slot
    // Compared with the current quality level instead of a fixed number, so the check holds
    // whichever level is active.
    EXPECT_EQ(RadirEngine::QualitySettings::get_antiAliasing(), GetQualitySettings().GetCurrent().antiAliasing);
    EXPECT_EQ(RadirEngine::QualitySettings::get_activeColorSpace(), 0) << "gamma without player settings";
    auto* attribute = managed::New<RadirEngine::RunOnLoadAttribute>();
    EXPECT_EQ(attribute->get_loadType(), 0);
    attribute->set_loadType(1);
    EXPECT_EQ(attribute->get_loadType(), 1);
}

class AsyncOperationApi : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        // The scene load test depends on this: it reads its results from RecordedCalls and
        // SceneLoadAnswer.
        ScriptApiTests::RegisterRecordingNatives();
    }
};

TEST_F(AsyncOperationApi, MembersReadAndWriteTheOperationAndANegativePriorityBecomesZero)
{
    auto* operation = new ControlledOperation;
    RadirEngine::AsyncOperation* handle = ScriptHandleOf(operation);
    EXPECT_FALSE(handle->get_isDone());
    EXPECT_EQ(handle->get_progress(), 0.25f);
    EXPECT_EQ(handle->get_priority(), 3);
    handle->set_allowSceneActivation(false);
    EXPECT_FALSE(handle->get_allowSceneActivation());
    {
        LogEntries log;
        // The negative value is replaced, not refused: the priority was 3, and after writing -5 it
        // reads 0, where a dropped write would have left 3.
        handle->set_priority(-5);
        EXPECT_EQ(handle->get_priority(), 0);
        ASSERT_EQ(LogEntries::Entries().size(), 1u);
        EXPECT_EQ(LogEntries::Entries()[0].message, "Priority can't be set to negative value");
    }
    // Changed on the operation, not through the handle. The handle answered false before, so a
    // true now shows that it asks the operation on each read.
    operation->done = true;
    EXPECT_TRUE(handle->get_isDone());
    FinalizeByHand(handle);
}

TEST_F(AsyncOperationApi, EveryMemberRaisesGetRefOnANullHandle)
{
    // Handles with no operation behind them. The general operation members are called through the
    // asset request, and the bundle request adds the two that it alone has.
    auto* request = ScriptApiTests::Unbound<RadirEngine::AssetBundleRequest>();
    auto* create = ScriptApiTests::Unbound<RadirEngine::AssetBundleCreateRequest>();
    // Each call is stored with a label that names it in a failure message. The lambdas capture the
    // two pointers by reference, which is fine because the loop runs while both are in scope.
    const std::pair<const char*, std::function<void()>> members[] = {
        {"isDone", [&] { request->get_isDone(); }},
        {"progress", [&] { request->get_progress(); }},
        {"priority", [&] { request->get_priority(); }},
        {"set priority", [&] { request->set_priority(1); }},
        {"allowSceneActivation", [&] { request->get_allowSceneActivation(); }},
        {"set allowSceneActivation", [&] { request->set_allowSceneActivation(true); }},
        {"InternalDestroy", [&] { request->InternalDestroy(); }},
        {"finalizer", [&] { request->Finalize(); }},
        {"asset", [&] { request->get_asset(); }},
        {"allAssets", [&] { request->get_allAssets(); }},
        {"assetBundle", [&] { create->get_assetBundle(); }},
        {"DisableCompatibilityChecks", [&] { create->DisableCompatibilityChecks(); }},
    };
    for (const auto& [name, call] : members)
    {
        const ScriptApiTests::RaisedException raised = CatchManaged(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException") << name;
        EXPECT_EQ(raised.message, "GetRef") << name;
    }
    // Nothing to release: left to the collector, their finalizers would raise in a later test.
    managed::Heap::SuppressFinalize(request);
    managed::Heap::SuppressFinalize(create);
    // The negative value is reported before the handle is checked.
    LogEntries log;
    // Both effects are expected from the one call: the log entry and the exception.
    EXPECT_EQ(CatchManaged([&] { request->set_priority(-1); }).message, "GetRef");
    EXPECT_TRUE(log.Contains("Priority can't be set to negative value"));
}

// The finalizer gives back only the script's reference: the engine's keeps the load going.
TEST_F(AsyncOperationApi, ALoadWhoseHandleScriptsDroppedStillCompletes)
{
    // Other tests delete operations too, so the count has to start from zero here.
    ControlledOperation::s_Deleted = 0;
    auto* operation = new ControlledOperation;
    // The count goes from 1 to 2. Finalizing the handle takes it back to 1, and the Release at the
    // end takes it to 0, which deletes the operation.
    operation->Retain(); // the loading side's own reference
    RadirEngine::AsyncOperation* handle = ScriptHandleOf(operation);
    FinalizeByHand(handle);
    // The managed object can still be read after its finalizer ran; only its link to the operation
    // is gone.
    EXPECT_EQ(handle->m_Ptr, nullptr);
    EXPECT_EQ(operation->GetRefCount(), 1);
    EXPECT_EQ(ControlledOperation::s_Deleted, 0);
    operation->done = true;
    operation->Release();
    // The operation no longer exists at this point, so only the static counter may be read.
    EXPECT_EQ(ControlledOperation::s_Deleted, 1);
}

TEST_F(AsyncOperationApi, SceneLoadsPassNameIndexModeAndSynchronousFlag)
{
    auto* operation = new ControlledOperation;
    RadirEngine::AsyncOperation* answer = ScriptHandleOf(operation);
    // The recorded load returns this handle, so the asynchronous calls must give back the very
    // same pointer.
    ScriptApiTests::SceneLoadAnswer() = answer;
    ScriptApiTests::RecordedCalls().clear();
    managed::String* level = managed::String::NewFromUTF8("Level");
    SceneManager::LoadScene(level);
    SceneManager::LoadSceneWithMode(level, 0);
    SceneManager::LoadSceneWithMode(level, 1);
    // Only mode 1 turns the third recorded argument to true. Mode 2 is recorded as false, just
    // like mode 0, so the mode is not simply tested for being non-zero.
    SceneManager::LoadSceneWithMode(level, 2);
    EXPECT_EQ(SceneManager::LoadSceneAsync(level), answer);
    EXPECT_EQ(SceneManager::LoadSceneAsyncWithMode(level, 1), answer);
    EXPECT_EQ(SceneManager::LoadSceneAsyncWithMode(level, 2), answer);
    // A load by name passes -1 as the index. The last argument is true for the synchronous calls
    // and false for the asynchronous ones, so LoadSceneAsyncWithMode(level, 1) ends in "true,
    // false)".
    const std::string call = "SceneManager::LoadSceneAsyncNameIndexInternal(\"Level\", -1, ";
    EXPECT_EQ(ScriptApiTests::RecordedCalls(),
        (std::vector<std::string> {call + "false, true)", call + "false, true)", call + "true, true)",
            call + "false, true)", call + "false, false)", call + "true, false)", call + "false, false)"}));
    // Cleared before the handle is finalized, so that no later load is answered with a handle
    // whose operation is gone.
    ScriptApiTests::SceneLoadAnswer() = nullptr;
    FinalizeByHand(answer);
}

TEST_F(AsyncOperationApi, ASceneOutsideTheBuildIsLoggedAndGivesNull)
{
    // An earlier test may already have created the manager, and then that one is used.
    if (GetRuntimeSceneManagerPtr() == nullptr)
        CreateRuntimeSceneManager();
    LogEntries log;
    EXPECT_EQ(SceneManager::LoadSceneAsync(managed::String::NewFromUTF8("Nowhere")), nullptr);
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' (-1) couldn't be loaded because it has not been added to the build "
                             "settings or the AssetBundle has not been loaded.\nTo add a scene to the build settings "
                             "use the menu File->Build Settings..."));

    // The active scene is read into a zeroed value: 0 when there is none.
    RuntimeScene* active = GetRuntimeSceneManager().GetActiveScene();
    // Whether a scene is active depends on what ran before, so the expected handle is worked out
    // from the manager.
    EXPECT_EQ(SceneManager::GetActiveScene().GetHandle(), active != nullptr ? active->GetHandle() : 0);
}

TEST(SceneValue, EqualToASceneWithTheSameHandleOnlyAndHashedByIt)
{
    Scene scene {7};
    Scene same {7};
    Scene other {8};
    EXPECT_TRUE(scene.Equals(managed::Box(same)));
    EXPECT_FALSE(scene.Equals(managed::Box(other)));
    // The number is the same 7, so this fails unless the type of the boxed value is compared as
    // well as its content.
    EXPECT_FALSE(scene.Equals(managed::Box(int32_t(7)))) << "a boxed integer is not a scene";
    EXPECT_FALSE(scene.Equals(nullptr));
    EXPECT_EQ(scene.GetHashCode(), 7);
    // The hash is the handle itself, with its sign kept.
    EXPECT_EQ(Scene {-3}.GetHashCode(), -3);
}

// Real frames; the host's routine yields the operation that LoadSceneAsync gave.
class SceneLoadYieldFrames : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        ScriptApiTests::RegisterRecordingNatives();
        // Logged searches the whole log, so an entry left by an earlier test could satisfy a check
        // in this one.
        ScriptApiTests::BehaviourLog().clear();
        m_Frames.emplace();
    }
    void TearDown() override
    {
        // The frame driver goes first, while the base fixture is still set up. The two statics
        // cleared next would otherwise carry this test's routine and handle into later tests.
        m_Frames.reset();
        ScriptApiTests::CoroutineHost::s_StartInUpdate = nullptr;
        ScriptApiTests::SceneLoadAnswer() = nullptr;
        BindingTest::TearDown();
    }

    // An entry starting with the prefix; frame numbers follow it.
    static bool Logged(const std::string& prefix)
    {
        const std::vector<std::string>& log = ScriptApiTests::BehaviourLog();
        // rfind with position 0 can match only at the start of an entry. "step7:1" would also
        // accept an entry that starts with "step7:10", so prefixes must be chosen with that in
        // mind.
        return std::any_of(
            log.begin(), log.end(), [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
    }

    // Optional, so that the driver is made after the base SetUp and destroyed before the base
    // TearDown instead of living as long as the fixture object.
    std::optional<PlayerFrameDriver> m_Frames;
    // Static, so that the lambdas given to s_StartInUpdate can reach the load without capturing
    // anything.
    static inline RadirEngine::AsyncOperation* s_Load = nullptr;
};

TEST_F(SceneLoadYieldFrames, ACoroutineYieldingTheLoadResumesOnceItIsDone)
{
    auto* operation = new ControlledOperation;
    ScriptApiTests::SceneLoadAnswer() = ScriptHandleOf(operation);
    s_Load = SceneManager::LoadSceneAsync(managed::String::NewFromUTF8("Level"));
    ASSERT_EQ(s_Load, ScriptApiTests::SceneLoadAnswer());

    Radir::GameObject& gameObject = m_Frames->NewObject("host");
    CoreString error;
    ScriptingClassPtr klass = ScriptingClassFromName("", "", "CoroutineHost");
    ASSERT_NE(AddComponent(gameObject, ::MonoBehaviour::kClassID, klass, &error), nullptr) << error.c_str();
    // The 7 marks this routine's log entries, which start with "step7:".
    ScriptApiTests::CoroutineHost::s_StartInUpdate
        = [] { return static_cast<managed::Object*>(ScriptApiTests::RoutineProbe::New(7, 1, s_Load)); };
    // Several frames run, so that a routine which resumed on the next frame without waiting for
    // the load would show up as "step7:1".
    m_Frames->Frame();
    m_Frames->Frame();
    m_Frames->Frame();
    EXPECT_TRUE(Logged("step7:0"));
    EXPECT_FALSE(Logged("step7:1")) << "not resumed while the load runs";

    // The loading side completes the operation and fires its waiting coroutine.
    operation->done = true;
    // The done flag is set before the callback fires, so anything that asks during the resume
    // already sees a finished load.
    operation->InvokeCoroutine();
    m_Frames->Frame();
    EXPECT_TRUE(Logged("step7:1")) << testing::PrintToString(ScriptApiTests::BehaviourLog());
    FinalizeByHand(s_Load);
}

// The inner routine's last statement yields the load: the completion finishes it inside the
// operation's callback, and its record (held by no managed handle) is released exactly once.
TEST_F(SceneLoadYieldFrames, ANestedRoutineEndingOnTheLoadFinishesOnceAndResumesItsOuterOne)
{
    auto* operation = new ControlledOperation;
    ScriptApiTests::SceneLoadAnswer() = ScriptHandleOf(operation);
    s_Load = SceneManager::LoadSceneAsync(managed::String::NewFromUTF8("Level"));

    Radir::GameObject& gameObject = m_Frames->NewObject("host");
    CoreString error;
    ScriptingClassPtr klass = ScriptingClassFromName("", "", "CoroutineHost");
    ASSERT_NE(AddComponent(gameObject, ::MonoBehaviour::kClassID, klass, &error), nullptr) << error.c_str();
    // Routine 9 waits on the load and routine 8 waits on routine 9, so finishing the load has to
    // move both.
    ScriptApiTests::CoroutineHost::s_StartInUpdate = [] {
        return static_cast<managed::Object*>(
            ScriptApiTests::RoutineProbe::New(8, 1, ScriptApiTests::RoutineProbe::New(9, 1, s_Load)));
    };
    m_Frames->Frame();
    m_Frames->Frame();
    EXPECT_TRUE(Logged("step9:0"));
    EXPECT_FALSE(Logged("step8:1"));

    operation->done = true;
    operation->InvokeCoroutine();
    // No frame runs between the callback and these checks, so both routines must have resumed
    // inside InvokeCoroutine.
    EXPECT_TRUE(Logged("step9:1"));
    EXPECT_TRUE(Logged("step8:1")) << "the outer routine resumes when the inner one finishes";
    // A callback left behind would still refer to a routine that has already finished.
    EXPECT_FALSE(operation->HasCoroutineCallback());
    // Extra frames after the end give a routine that is wrongly still scheduled the chance to run.
    m_Frames->Frame();
    m_Frames->Frame();
    FinalizeByHand(s_Load);
}
} // namespace ApplicationAsyncOperationCases
