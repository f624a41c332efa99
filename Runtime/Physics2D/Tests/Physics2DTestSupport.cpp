/*
 * Starts the engine once for the whole test run and gives each Physics2DTest fresh settings, a
 * fresh time manager and empty recordings. The environment registers classes, starts the object
 * model and then brings up scripting, and undoes this after the last test. Within a test, Frame
 * moves the manual clock and runs the fixed steps that fall due, while Step runs physics without
 * touching time. 2D messages reach HearMessage2D through callbacks on Transform and land in the
 * static Heard list, as log lines land in Messages; SetUp clears both lists.
 */
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Tests/ContactProbeScript.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics2D.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace
{
double gPhysics2DTestClock = 100.0;

double Physics2DTestClock()
{
    return gPhysics2DTestClock;
}

// The pointer must be null or point to a component, because the cast is unchecked. Null, or a
// component that is not on a game object, gives an empty name.
std::string NameOfObject(const Object* object)
{
    const Radir::Component* component = static_cast<const Radir::Component*>(object);
    return component != nullptr && component->GetGameObjectPtr() != nullptr ? component->GetGameObject().GetName() : "";
}

// Every game object has one Transform, so each message is heard once per game object.
void HearMessage2D(Object* receiver, int messageID, MessageArgument& argument)
{
    HeardMessage2D heard;
    heard.target = NameOfObject(receiver);
    heard.message = GetMessageDispatchTable()->GetMessageName(messageID);
    if (argument.parameterType == kMessageParameterCollision2D)
    {
        // The record names both colliders but holds one normal, and flipped picks the side to
        // report. A flipped record with normal (0, 1) is heard as colliderB's name and (0, -1), an
        // unflipped one as colliderA's name and (0, 1).
        const auto& record = *static_cast<const ContactRecord2D*>(argument.value.pointerValue);
        const bool flipped = record.flipped != 0;
        heard.other = NameOfObject(flipped ? record.colliderB : record.colliderA);
        heard.normal = flipped ? record.normal * -1.0f : record.normal;
        heard.pointCount = record.pointCount;
    }
    else
        heard.other = NameOfObject(static_cast<Object*>(argument.value.pointerValue));
    // Stored before the hook runs, so a hook finds the message it was called for at the back of
    // Heard().
    Physics2DTest::Heard().push_back(heard);
    if (Physics2DTest::HeardHook())
        Physics2DTest::HeardHook()();
}

// Handed to the object model's start as its registerMessages step. The parameter types must agree
// with how HearMessage2D reads the pointer: a contact record for the collision messages, an object
// for the others.
void RegisterPhysics2DTestMessages()
{
    for (const NativeMessage* message : {&kCollisionEnter2D, &kCollisionStay2D, &kCollisionExit2D})
        RegisterMessageCallback(Transform::kClassID, *message, &HearMessage2D, kMessageParameterCollision2D);
    for (const NativeMessage* message : {&kTriggerEnter2D, &kTriggerStay2D, &kTriggerExit2D})
        RegisterMessageCallback(Transform::kClassID, *message, &HearMessage2D, Collider2D::kClassID);
    RegisterMessageCallback(Transform::kClassID, kJointBreak2D, &HearMessage2D, 230);
}

std::string gPhysics2DScriptFolder;
// This pointer and the next stay null until StartScripting creates the objects. It can stop early
// at a failed assertion, so TearDown tests both.
MonoManager* gPhysics2DMonoManager = nullptr;
DelayedCallManager* gPhysics2DDelayedCalls = nullptr;

class Physics2DEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        CreateFileSystem();
        RegisterPhysics2D();
        // Colliders added beside a sprite renderer fit themselves to it.
        RegisterMeshRendering();
        StartObjectModelForTests({.modules = ObjectModelTestStart::Modules::kPlayerModuleStart,
            .registerMessages = &RegisterPhysics2DTestMessages});
        // Kept last: a failed ASSERT inside returns from StartScripting only, and a later
        // statement here would still run on a half-started runtime.
        StartScripting();
    }
    void TearDown() override
    {
        if (gPhysics2DDelayedCalls != nullptr)
        {
            SetGameManager(kDelayedCallManagerSlot, nullptr);
            DestroyObjectNow(gPhysics2DDelayedCalls);
        }
        // The script manager is destroyed while the runtime is still up, and the folder is deleted
        // only after the runtime started on it has shut down.
        if (gPhysics2DMonoManager != nullptr)
            DestroyObjectNow(gPhysics2DMonoManager);
        ShutdownScriptingRuntime();
        std::filesystem::remove_all(gPhysics2DScriptFolder);
        Object::RunClassCleanups();
        CleanupModules();
        CleanupMessageDispatchTable();
    }
private:
    // The script library and the tests' own script image, as a player would run them.
    static void StartScripting()
    {
        gPhysics2DDelayedCalls = static_cast<DelayedCallManager*>(
            Object::CreateByClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetGameManager(kDelayedCallManagerSlot, gPhysics2DDelayedCalls);
        // The script API and both images are registered before the metadata is written. Write gets
        // only a path and an error string, so its content has to come from what the process has
        // registered by then.
        RegisterScriptApi();
        RegisterEngineScriptImage();
        managed::Registry::RegisterImage(kPhysics2DTestImage);
        gPhysics2DScriptFolder = (std::filesystem::temp_directory_path() / "radir-physics2d-XXXXXX").string();
        // mkdtemp replaces the X characters in place with a unique suffix of the same length, so
        // the global string then holds the real path that TearDown deletes.
        ASSERT_NE(mkdtemp(gPhysics2DScriptFolder.data()), nullptr);
        std::filesystem::create_directories(gPhysics2DScriptFolder + "/Metadata");
        std::string error;
        ASSERT_TRUE(managed::MetadataFile::Write(gPhysics2DScriptFolder + "/Metadata/global-metadata.dat", &error))
            << error;
        const char* arguments[] = {""};
        ASSERT_TRUE(InitScriptingRuntime(gPhysics2DScriptFolder.c_str(), gPhysics2DScriptFolder.c_str(), 1, arguments));
        gPhysics2DMonoManager = static_cast<MonoManager*>(
            Object::CreateByClassID(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(gPhysics2DMonoManager, nullptr);
        gPhysics2DMonoManager->SetAssemblyNames({kEngineScriptImageName, kPhysics2DTestImage.name});
        // What loading the assemblies prints to standard output is captured and dropped. The
        // capture is closed right after, as googletest allows only one at a time.
        testing::internal::CaptureStdout();
        gPhysics2DMonoManager->OnAfterLoad(kAwakeFromFileLoad);
        testing::internal::GetCapturedStdout();
    }
};

testing::Environment* const gPhysics2DEnvironment = testing::AddGlobalTestEnvironment(new Physics2DEnvironment);

void RecordPhysics2DMessage(const char* message, const char*, int, bool)
{
    Physics2DTest::Messages().emplace_back(message);
}
} // namespace

std::vector<std::string>& Physics2DTest::Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

std::vector<HeardMessage2D>& Physics2DTest::Heard()
{
    static std::vector<HeardMessage2D> heard;
    return heard;
}

std::function<void()>& Physics2DTest::HeardHook()
{
    static std::function<void()> hook;
    return hook;
}

std::vector<std::string> Physics2DTest::HeardNames()
{
    std::vector<std::string> names;
    for (const HeardMessage2D& heard : Heard())
        names.push_back(heard.target + ":" + heard.message);
    return names;
}

// The reference returned is the script instance behind the MonoBehaviour, not the component. The
// cast through void* is unchecked, so the class found by name must be the one laid out as
// ContactProbe.
ContactProbe& Physics2DTest::AddProbe(Radir::GameObject& gameObject)
{
    CoreString error;
    ScriptingClassPtr klass = ScriptingClassFromName("", "", "ContactProbe");
    EXPECT_NE(klass, nullptr);
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
    EXPECT_NE(behaviour, nullptr) << error.c_str();
    return *static_cast<ContactProbe*>(static_cast<void*>(behaviour->GetInstance()));
}

bool Physics2DTest::Logged(const std::string& text) const
{
    return std::any_of(Messages().begin(), Messages().end(),
        [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

void Physics2DTest::SetUp()
{
    Messages().clear();
    Heard().clear();
    HeardHook() = nullptr;
    ContactProbe::Log().clear();
    ContactProbe::s_LastCollision = nullptr;
    // Registered before the managers are created, so log lines from their creation count too: a
    // test that expects Messages() to be empty also covers this set-up.
    GetGlobalCallbacks().logMessage.Register(&RecordPhysics2DMessage);
    m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Time->Reset();
    m_Time->SetMonotonicClock(&Physics2DTestClock);
    m_Time->ResetTime(true);
    SetGameManager(kTimeManagerSlot, m_Time);
    m_Settings = static_cast<Physics2DSettings*>(
        Object::CreateByClassID(Physics2DSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Settings->Reset();
    SetGameManager(kPhysics2DSettingsSlot, m_Settings);
    m_Settings->OnAfterLoad(kAwakeDefault);
    // The clock's first two frames after a reset hold and then take one step; pass them.
    Frame(0.02, false);
    Frame(0.02, false);
    // Takes the steps still owed without running physics, so a test's first Frame counts only its
    // own.
    while (m_Time->NextFixedStep())
    {
    }
}

void Physics2DTest::TearDown()
{
    // Last created goes first. Children are not in m_Roots and are left to their parents. A test
    // must not destroy a root itself, since the pointer would stay here and be destroyed again.
    for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        DestroyObjectWithChecks(*it, true);
    m_Roots.clear();
    ResetEmptyPhysics2DWorld();
    SetGameManager(kPhysics2DSettingsSlot, nullptr);
    DestroyObjectNow(m_Settings);
    SetGameManager(kTimeManagerSlot, nullptr);
    DestroyObjectNow(m_Time);
    // The tunables are global, so a test's changes would carry into the next one without this.
    g_Box2DTunables = kBox2DTunablesDefaults;
    GetGlobalCallbacks().logMessage.Unregister(&RecordPhysics2DMessage);
}

Radir::GameObject& Physics2DTest::MakeGameObject(const char* name, const Vector3f& position, Transform* parent)
{
    Radir::GameObject& gameObject = *CreateGameObject(name, "Transform", nullptr);
    if (parent != nullptr)
        gameObject.GetTransform()->SetParent(parent, kSetParentKeepWorldPose);
    else
        m_Roots.push_back(&gameObject);
    gameObject.GetTransform()->SetPosition(position);
    return gameObject;
}

Radir::Component* Physics2DTest::CreateComponent(int classID)
{
    Radir::Component* component = static_cast<Radir::Component*>(
        Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    // Fills in the defaults before Add runs `configure`; done later, it would overwrite the
    // configured fields.
    component->Reset();
    return component;
}

void Physics2DTest::Attach(Radir::GameObject& gameObject, Radir::Component& component)
{
    // Checked before attaching, so the component wakes with values already in range.
    component.CheckConsistency();
    gameObject.AttachComponent(component);
    component.OnAfterLoad(kAwakeNewObject);
}

int Physics2DTest::Frame(double seconds, bool runFixedSteps)
{
    // The clock moves before Update, so this frame sees the new seconds. With runFixedSteps false
    // the result is 0 and the owed steps stay pending for the next caller of NextFixedStep.
    gPhysics2DTestClock += seconds;
    m_Time->Update();
    int steps = 0;
    if (runFixedSteps)
    {
        while (m_Time->NextFixedStep())
        {
            GetIPhysics2D()->Physics2DFixedUpdate();
            ++steps;
        }
    }
    GetIPhysics2D()->Physics2DInterpolate();
    return steps;
}

void Physics2DTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
        GetIPhysics2D()->Physics2DFixedUpdate();
}
