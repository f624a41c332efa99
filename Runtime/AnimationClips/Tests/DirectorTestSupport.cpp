/*
 * Brings up the engine and the scripting runtime once for the whole test program, and gives the
 * fixtures their per-test set-up and clean-up. A global googletest environment does the first part
 * before any test runs: object classes and script images are registered, then the runtime is
 * started, then the script manager is loaded. For each test, PlayableTest empties the shared logs
 * and listens to log messages, and DirectorTest adds the frame hooks and the players it owns.
 * Clean-up runs in the opposite direction, with players going before the director is reset.
 */
#include "Runtime/AnimationClips/Tests/DirectorTestSupport.h"

#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/AnimationClips/Tests/AnimatedFieldProbe.h"
#include "Runtime/AnimationClips/Tests/AnimationClipTestSupport.h"
#include "Runtime/AnimationClips/Tests/AnimationEventTestScripts.h"
#include "Runtime/AnimationClips/Tests/AnimatorBindingTestScripts.h"
#include "Runtime/AnimationClips/Tests/StateMachineBehaviourTestScripts.h"
#include "Runtime/Animator/AnimationRegistration.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <algorithm>
#include <filesystem>

RADIR_IMPLEMENT_OBJECT_CLASS(TestDirectorPlayer)
RADIR_IMPLEMENT_RUN_TRANSFER(TestDirectorPlayer)

TestDirectorPlayer::TestDirectorPlayer(MemoryLabel label, ObjectCreationMode mode)
    : DirectorPlayer(label, mode)
{
}

// The inherited callbacks come first and the test's extras follow in their vector order. The
// extras are read at the time of the call, so a test has to fill them beforehand.
void TestDirectorPlayer::GetStageCallbacks(dynamic_array<DirectorStageCallback>& callbacks)
{
    DirectorPlayer::GetStageCallbacks(callbacks);
    for (const DirectorStageCallback& callback : extraCallbacks)
        callbacks.push_back(callback);
}

void TestDirectorPlayer::OnGraphChanged(PlayableFrameInfo&, Playable*, int)
{
    ++graphChanges;
}

void TestDirectorPlayer::SelectStage()
{
    // A player without a binding has no stage to set, so the call does nothing then.
    if (GetBinding() != nullptr)
        GetBinding()->SetStage(stage);
}

namespace
{
void RegisterDirectorTestClasses()
{
    RegisterClassCallbacks(TestDirectorPlayer::kClassID, &TestDirectorPlayer::RegisterClass);
    RegisterClassCallbacks(MotionUserProbe::kClassID, &MotionUserProbe::RegisterClass);
    RegisterClassCallbacks(AnimatedFieldProbe::kClassID, &AnimatedFieldProbe::RegisterClass);
}

// The animation library and the mesh renderers below it as the program registers them, a job
// system for the worker entries, and the scripting runtime on the script library and the tests'
// own script image.
class DirectorEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        Thread::InitializeMainThreadID();
        RunStartupCallbacks();
        CreateFileSystem();
        CreateJobSystem();
        RegisterAnimation();
        // Optimized Animator bindings look at skinned meshes.
        RegisterMeshRendering();
        AddProgramClassRegistration(&RegisterDirectorTestClasses);
        ObjectModelTestStart start;
        start.registerMessages = &RegisterMotionUserProbeMessages;
        StartObjectModelForTests(start);

        RegisterScriptApi();
        RegisterEngineScriptImage();
        managed::Registry::RegisterImage(DirectorTests::kDirectorTestImage);
        managed::Registry::RegisterImage(AnimationEventTests::kAnimationEventTestImage);
        managed::Registry::RegisterImage(ControllerTests::kControllerTestImage);
        managed::Registry::RegisterImage(AnimatorBindingTests::kAnimatorBindingTestImage);
        // mkdtemp replaces the six trailing X characters in place, which is why it works on a
        // mutable copy. The result is a fresh folder for this run.
        const std::string folder = (std::filesystem::temp_directory_path() / "radir-director-XXXXXX").string();
        std::string writable = folder;
        ASSERT_NE(mkdtemp(writable.data()), nullptr);
        std::filesystem::create_directories(writable + "/Metadata");
        std::string error;
        const bool written = managed::MetadataFile::Write(writable + "/Metadata/global-metadata.dat", &error);
        const char* arguments[] = {""};
        // The runtime is started just when the metadata was written, since it is pointed at that
        // same folder.
        const bool started = written && InitScriptingRuntime(writable.c_str(), writable.c_str(), 1, arguments);
        // Removed ahead of the assertions: a failing ASSERT_TRUE returns from SetUp at once and
        // would leave the folder behind.
        std::filesystem::remove_all(writable);
        // Checked before the start result, because a failed write also leaves started false and
        // this message gives the cause.
        ASSERT_TRUE(written) << error;
        ASSERT_TRUE(started);
        m_Scripts = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // These names match the images registered above, so a new test image needs an entry in
        // both places.
        m_Scripts->SetAssemblyNames({kEngineScriptImageName, DirectorTests::kDirectorTestImage.name,
            AnimationEventTests::kAnimationEventTestImage.name, ControllerTests::kControllerTestImage.name,
            AnimatorBindingTests::kAnimatorBindingTestImage.name});
        // Classes of script API parts not built yet are reported missing; not these tests' concern.
        testing::internal::CaptureStdout();
        m_Scripts->OnAfterLoad(kAwakeFromFileLoad);
        // Ends the capture and gives stdout back to the tests; the captured text is dropped.
        testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        // The director is reset while the script manager and the runtime still exist. The manager
        // pointer stays null if SetUp stopped at an earlier assertion, as googletest runs TearDown
        // even then.
        GetDirectorManager().Reset();
        if (m_Scripts != nullptr)
            DestroyObjectNow(m_Scripts);
        ShutdownScriptingRuntime();
        DestroyJobSystem();
    }

private:
    MonoManager* m_Scripts = nullptr;
};

// Runs during static initialization, so the environment is known before the tests start.
// Googletest takes ownership and deletes it.
testing::Environment* const gDirectorEnvironment = testing::AddGlobalTestEnvironment(new DirectorEnvironment);

void RecordDirectorMessage(const char* message, const char*, int, bool)
{
    PlayableTest::Messages().emplace_back(message);
}
} // namespace

// Gives "Class: message", such as "System.InvalidOperationException: node failed" for
// ThrowingNode, or the class name alone when the exception has no message.
std::string DescribeRaised(const void* raised)
{
    const auto* exception = static_cast<const managed::Exception*>(raised);
    std::string text = exception->GetClass()->GetFullName();
    if (exception->message != nullptr)
        text += ": " + exception->message->ToUTF8();
    return text;
}

std::vector<std::string>& PlayableTest::Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

void PlayableTest::SetUp()
{
    Messages().clear();
    DirectorTests::ScriptCallLog::Clear();
    GetGlobalCallbacks().logMessage.Register(&RecordDirectorMessage);
}

void PlayableTest::TearDown()
{
    GetDirectorManager().Reset();
    DirectorTests::ScriptCallLog::Clear();
    // Unregistered last, so messages logged during the reset are still recorded. The next SetUp
    // empties the list.
    GetGlobalCallbacks().logMessage.Unregister(&RecordDirectorMessage);
}

// The class must be PlainNode or derive from it, because the cast is unchecked and the tag is
// written through it.
ScriptingObjectPtr PlayableTest::MakeWrapper(ScriptingClassPtr klass, int tag)
{
    auto* wrapper = static_cast<DirectorTests::PlainNode*>(ScriptingObjectNew(klass));
    wrapper->tag = tag;
    Call<void (*)(ScriptingObjectPtr)>("InstantiateEnginePlayable")(wrapper);
    return wrapper;
}

Playable* PlayableTest::NodeOf(ScriptingObjectPtr wrapper)
{
    // The wrapper's handle slot holds the native pointer, which MakeWrapper has filled through
    // InstantiateEnginePlayable.
    return static_cast<Playable*>(*ScriptingHandleSlot(wrapper));
}

void* PlayableTest::ResolveCall(const char* member)
{
    const std::string name = std::string("RadirEngine.Experimental.Director.Playable::") + member;
    void* function = managed::InternalCalls::Resolve(name.c_str());
    // ASSERT_NE cannot be used in a function that returns a value, so a missing call is recorded
    // as a failure with its full name and null is returned.
    EXPECT_NE(function, nullptr) << name;
    return function;
}

bool PlayableTest::Logged(const std::string& text) const
{
    // Matches a substring, so a test can look for a fragment of a longer message.
    return std::any_of(Messages().begin(), Messages().end(),
        [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

void DirectorTest::SetUp()
{
    PlayableTest::SetUp();
    // The frame driver starts from an empty hook record.
    Manager().InstallHooks();
}

void DirectorTest::TearDown()
{
    // Players go first, while the director can still process what they queue, and before the base
    // class resets it and stops recording messages.
    for (TestDirectorPlayer* player : m_Players)
        DestroyObjectNow(player);
    m_Players.clear();
    // Clean-up queued by the players is processed by the next stage run.
    Manager().RunStage(kDirectorStageProcessFrame);
    PlayableTest::TearDown();
}

// The fixture keeps ownership and destroys the player in TearDown, so a test must not destroy it
// itself. The reference stays valid when more players are made, because the vector holds pointers.
TestDirectorPlayer& DirectorTest::MakePlayer()
{
    auto* player = static_cast<TestDirectorPlayer*>(
        Object::CreateByClassID(TestDirectorPlayer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Players.push_back(player);
    return *player;
}
