/*
 * Starts the engine once for the whole test program and gives each test its own time and physics
 * managers. The environment brings up the file system, jobs, classes, object model and scripting
 * in that order and takes them down after the last test. The fixture then puts its managers in
 * their slots, records log entries in a shared list and moves time by hand. Tests build objects
 * through MakeGameObject, AddBody and AddCollider and advance the simulation with Frame.
 */
#include "Runtime/Physics3D/Tests/Physics3DTestSupport.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Physics3D/CapsuleCollider.h"
#include "Runtime/Physics3D/Cloth.h"
#include "Runtime/Physics3D/PhysicMaterial.h"
#include "Runtime/Physics3D/Physics3DRegistration.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Physics3D/SphereCollider.h"
#include "Runtime/Physics3D/Tests/CollisionProbeScript.h"
#include "Runtime/Physics3D/Tests/TestCollider.h"
#include "Runtime/Physics3D/Tests/TestJoint.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Seconds on the manual clock. The value is never set back between tests; each new time manager is
// reset at whatever it has reached.
double gPhysics3DTestClock = 100.0;

double Physics3DTestClock()
{
    return gPhysics3DTestClock;
}

// The log callback is a plain function with no fixture to reach, so it stores into the static list
// behind Entries. An entry counts as an error when the error bit is among its mode bits, whatever
// other bits are set.
void KeepLogEntry(const char* message, CoreString&, CoreString&, int, CoreString& file, int& line, LogMode mode, int)
{
    Physics3DTest::Entries().push_back({message, file.c_str(), line, (mode & kLogModeError) != 0});
}

class Physics3DEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        CreateFileSystem();
        // A count worked out for four processors gives the same number of workers on any machine
        // that runs the tests.
        CreateJobSystem(CalculateJobSystemWorkerCount(4));
        RegisterPhysics3D();
        TestCollider::RegisterTestClass();
        TestJoint::RegisterTestClass();
        // Meshes, for cooking, and skinned renderers, for cloth (no device comes with them), and
        // the capsule and sphere colliders, the cloth and the physic material, which the module
        // does not register.
        AddProgramClassRegistration(
            []
            {
                RegisterClassCallbacks(Mesh::kClassID, &Mesh::RegisterClass);
                RegisterClassCallbacks(CapsuleCollider::kClassID, &CapsuleCollider::RegisterClass);
                RegisterClassCallbacks(SphereCollider::kClassID, &SphereCollider::RegisterClass);
                RegisterClassCallbacks(SkinnedMeshRenderer::kClassID, &SkinnedMeshRenderer::RegisterClass);
                RegisterClassCallbacks(Cloth::kClassID, &Cloth::RegisterClass);
                RegisterClassCallbacks(PhysicMaterial::kClassID, &PhysicMaterial::RegisterClass);
            });
        StartObjectModelForTests({.modules = ObjectModelTestStart::Modules::kPlayerModuleStart,
            .registerMessages = &TestCollider::RegisterTestMessages});
        // Scripting comes last because it creates a DelayedCallManager and a MonoManager by class
        // id, which needs the object model running.
        StartScripting();
    }
    void TearDown() override
    {
        // A failed ASSERT in StartScripting returns from that function early and can leave
        // m_MonoManager null, so both pointers are tested before use.
        if (m_DelayedCalls != nullptr)
        {
            // The slot is emptied first, so the manager table never points at a destroyed object.
            SetGameManager(kDelayedCallManagerSlot, nullptr);
            DestroyObjectNow(m_DelayedCalls);
        }
        if (m_MonoManager != nullptr)
            DestroyObjectNow(m_MonoManager);
        ShutdownScriptingRuntime();
        // The folder was handed to the runtime at start-up, so it is deleted only after the
        // runtime has shut down.
        std::filesystem::remove_all(m_ScriptFolder);
        Object::RunClassCleanups();
        CleanupModules();
        CleanupMessageDispatchTable();
        DestroyJobSystem();
    }

private:
    // The script library and the tests' own script image, so script calls meet the records
    // scripts see.
    void StartScripting()
    {
        m_DelayedCalls = static_cast<DelayedCallManager*>(
            Object::CreateByClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kDelayedCallManagerSlot, m_DelayedCalls);
        RegisterScriptApi();
        RegisterEngineScriptImage();
        managed::Registry::RegisterImage(kPhysics3DTestImage);
        m_ScriptFolder = (std::filesystem::temp_directory_path() / "radir-physics3d-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder, so m_ScriptFolder
        // holds the real path from here on.
        ASSERT_NE(mkdtemp(m_ScriptFolder.data()), nullptr);
        std::filesystem::create_directories(m_ScriptFolder + "/Metadata");
        std::string error;
        // Both images are registered by now, and the file must exist before InitScriptingRuntime
        // is pointed at the folder.
        ASSERT_TRUE(managed::MetadataFile::Write(m_ScriptFolder + "/Metadata/global-metadata.dat", &error)) << error;
        const char* arguments[] = {""};
        ASSERT_TRUE(InitScriptingRuntime(m_ScriptFolder.c_str(), m_ScriptFolder.c_str(), 1, arguments));
        m_MonoManager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_MonoManager, nullptr);
        m_MonoManager->SetAssemblyNames({kEngineScriptImageName, kPhysics3DTestImage.name});
        // Whatever the load prints is captured and dropped. The two calls must stay paired, since
        // the second one gives stdout back.
        testing::internal::CaptureStdout();
        m_MonoManager->OnAfterLoad(kAwakeFromFileLoad);
        testing::internal::GetCapturedStdout();
    }

    std::string m_ScriptFolder;
    MonoManager* m_MonoManager = nullptr;
    DelayedCallManager* m_DelayedCalls = nullptr;
};

// Initialising this variable registers the environment before main runs. Google Test takes
// ownership of the object and deletes it, so nothing here may.
testing::Environment* const gPhysics3DEnvironment = testing::AddGlobalTestEnvironment(new Physics3DEnvironment);
} // namespace

// One list shared by all tests, built on first use. SetUp empties it, and a test may empty it
// again to count only what follows.
std::vector<KeptLogEntry>& Physics3DTest::Entries()
{
    static std::vector<KeptLogEntry> entries;
    return entries;
}

bool Physics3DTest::Logged(const std::string& text) const
{
    return CountLogged(text) > 0;
}

// Counts entries that contain the text anywhere in the message. An entry counts once even if the
// text occurs in it twice.
int Physics3DTest::CountLogged(const std::string& text) const
{
    return int(std::count_if(Entries().begin(), Entries().end(),
        [&](const KeptLogEntry& entry) { return entry.message.find(text) != std::string::npos; }));
}

void Physics3DTest::SetUp()
{
    Entries().clear();
    TestCollider::Heard().clear();
    TestCollider::onCollision = nullptr;
    // Set before the managers are created, so anything logged while they start is kept too. A test
    // that expects an empty list therefore also expects a quiet start.
    SetLogEntryCallback(&KeepLogEntry);
    m_Time = static_cast<TimeManager*>(
        Object::CreateByClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Time->Reset();
    // The manual clock goes in before ResetTime, so that the reset starts from it.
    m_Time->SetMonotonicClock(&Physics3DTestClock);
    m_Time->ResetTime(true);
    SetGameManager(kTimeManagerSlot, m_Time);
    m_Manager = static_cast<PhysicsManager*>(
        Object::CreateByClassID(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Manager->Reset();
    // The manager is in its slot before OnAfterLoad runs, so code that looks it up by slot during
    // the load finds this one.
    SetGameManager(kPhysicsManagerSlot, m_Manager);
    m_Manager->OnAfterLoad(kAwakeDefault);
    // The clock's first two frames after a reset hold and then take one step; pass them.
    for (int i = 0; i < 2; ++i)
    {
        gPhysics3DTestClock += 0.02;
        m_Time->Update();
    }
    // Uses up the fixed steps left by those two frames without calling the physics hooks. Nothing
    // is simulated, and the first Frame(0.02) of a test then runs exactly one step.
    while (m_Time->NextFixedStep())
    {
    }
}

void Physics3DTest::TearDown()
{
    // Roots go in reverse order of creation and while both managers still exist. Children are not
    // in the list and are left to the destruction of their root.
    for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        DestroyObjectWithChecks(*it, true);
    m_Roots.clear();
    SetGameManager(kPhysicsManagerSlot, nullptr);
    DestroyObjectNow(m_Manager);
    SetGameManager(kTimeManagerSlot, nullptr);
    DestroyObjectNow(m_Time);
    // Leave an empty scene with the start-up material for the next test.
    PhysicsManager::ResetSceneAfterUnload();
    // Removed last, so entries logged during the teardown are still caught; the next SetUp clears
    // them.
    SetLogEntryCallback(nullptr);
}

Radir::GameObject& Physics3DTest::MakeGameObject(const char* name, const Vector3f& position, Transform* parent)
{
    Radir::GameObject& gameObject = *CreateGameObject(name, "Transform", nullptr);
    if (parent != nullptr)
        gameObject.GetTransform()->SetParent(parent, kSetParentKeepWorldPose);
    else
        m_Roots.push_back(&gameObject);
    // The position is set after the parent, so attaching to the parent cannot change it.
    gameObject.GetTransform()->SetPosition(position);
    return gameObject;
}

Rigidbody& Physics3DTest::AddBody(Radir::GameObject& gameObject, int interpolate)
{
    // Reset fills in the defaults, so it must come before the chosen interpolation mode is stored.
    // In the tests 1 interpolates and 2 extrapolates.
    auto& body = *static_cast<Rigidbody*>(
        Object::CreateByClassID(Rigidbody::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    body.Reset();
    body.m_Interpolate = uint8_t(interpolate);
    body.CheckConsistency();
    // Attaching to an active game object wakes it as activated.
    gameObject.AttachComponent(body);
    return body;
}

TestCollider& Physics3DTest::AddCollider(Radir::GameObject& gameObject, uint32_t interest)
{
    auto& collider = *static_cast<TestCollider*>(
        Object::CreateByClassID(TestCollider::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    collider.Reset();
    collider.interest = interest;
    gameObject.AttachComponent(collider);
    // Run after attaching, when the game object and any body on it are known. Callers that want
    // the shape on a body add the body first, as Moving does.
    collider.ForceRecreate();
    return collider;
}

// Time left over carries into the next call. On the 0.02 step, Frame(0.02) returns 1 after SetUp,
// and a following Frame(0.01) returns 0 with half a step pending. The first-step hook runs only in
// a frame that has a fixed step, while the interpolation hook runs in every frame.
int Physics3DTest::Frame(double seconds)
{
    gPhysics3DTestClock += seconds;
    m_Time->Update();
    int steps = 0;
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    while (m_Time->NextFixedStep())
    {
        if (steps == 0)
            hooks.PhysicsFirstFixedStep();
        hooks.PhysicsFixedUpdate();
        ++steps;
    }
    hooks.PhysicsInterpolation();
    return steps;
}
