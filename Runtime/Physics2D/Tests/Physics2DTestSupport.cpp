#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Physics2D/IPhysics2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Player/BuiltInModules.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <algorithm>

namespace
{
double gPhysics2DTestClock = 100.0;

double Physics2DTestClock()
{
    return gPhysics2DTestClock;
}

class Physics2DEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        CreateFileSystem();
        RegisterPhysics2D();
        RegisterEngineClasses();
        Object::BuildClassRegistry();
        CreateMessageDispatchTable();
        GetGameManagerTable().InitializeClassIDs();
        SetBuiltInModuleRegistration(&RegisterBuiltInModules);
        RunModuleInitializers();
        Object::RunClassInitializers();
        BuildMessageDispatchTable();
    }
    void TearDown() override
    {
        Object::RunClassCleanups();
        RunModuleCleanups();
        CleanupMessageDispatchTable();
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

bool Physics2DTest::Logged(const std::string& text) const
{
    return std::any_of(Messages().begin(), Messages().end(),
        [&](const std::string& message) { return message.find(text) != std::string::npos; });
}

void Physics2DTest::SetUp()
{
    Messages().clear();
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
    while (m_Time->NextFixedStep())
    {
    }
}

void Physics2DTest::TearDown()
{
    for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        DestroyObjectWithChecks(*it, true);
    m_Roots.clear();
    ResetEmptyPhysics2DWorld();
    SetGameManager(kPhysics2DSettingsSlot, nullptr);
    DestroyObjectNow(m_Settings);
    SetGameManager(kTimeManagerSlot, nullptr);
    DestroyObjectNow(m_Time);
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
    component->Reset();
    return component;
}

void Physics2DTest::Attach(Radir::GameObject& gameObject, Radir::Component& component)
{
    component.CheckConsistency();
    gameObject.AttachComponent(component);
    component.OnAfterLoad(kAwakeNewObject);
}

int Physics2DTest::Frame(double seconds, bool runFixedSteps)
{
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
