#include "Game/Tests/PlayLevel.h"

#include "Game/Play/ContactTracker.h"
#include "Game/Play/DeathBurst.h"
#include "Game/Play/JumpController.h"
#include "Game/Play/RunSpeedController.h"
#include "Game/Play/RunnerColourMode.h"
#include "Game/Play/RunnerController.h"
#include "Game/Play/SwitchBoost.h"
#include "Game/Play/TouchGestures.h"
#include "Game/Play/ZoneFlagSensor.h"
#include "Game/Tests/GameTestScripts.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostQueryBindings.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Animation/Animation.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Particles/ParticleSystem.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <algorithm>

namespace GameTests
{
namespace
{
// 2D physics and the host's touch and screen queries join the test program's engine.
void StartLevelModules()
{
    RegisterPhysics2D();
    RegisterHostQueryInternalCalls();
    CreatePhysics2DManager();
}

[[maybe_unused]] const bool s_Modules = []
{
    ScriptApiTests::SetProgramEngineModules(&StartLevelModules, &DestroyPhysics2DManager);
    return true;
}();

constexpr int kFirstTag = TagManager::kFirstProjectTag;

void RecordEmit(RadirEngine::ParticleSystem*, int32_t count)
{
    GameLog().push_back("emit:" + std::to_string(count));
}

void RecordEmitWithParams(RadirEngine::ParticleSystem*, RadirEngine::ParticleSystemEmitParams*, int32_t count)
{
    GameLog().push_back("emit:" + std::to_string(count));
}

bool RecordPlayAnimation(RadirEngine::Animation*, int32_t)
{
    GameLog().push_back("animation:play");
    return true;
}

void RecordTrigger(RadirEngine::Animator*, managed::String* name)
{
    GameLog().push_back("trigger:" + (name != nullptr ? name->ToUTF8() : std::string("null")));
}
} // namespace

void PlayLevelTest::RegisterEffectRecorders()
{
    static const bool registered = []
    {
        using managed::InternalCalls::Add;
        Add("RadirEngine.ParticleSystem::INTERNAL_CALL_Emit(RadirEngine.ParticleSystem,System.Int32)",
            reinterpret_cast<const void*>(&RecordEmit));
        Add("RadirEngine.ParticleSystem::Internal_Emit(RadirEngine.ParticleSystem/EmitParams&,System.Int32)",
            reinterpret_cast<const void*>(&RecordEmitWithParams));
        Add("RadirEngine.Animation::PlayDefaultAnimation(RadirEngine.PlayMode)",
            reinterpret_cast<const void*>(&RecordPlayAnimation));
        Add("RadirEngine.Animator::SetTriggerString(System.String)", reinterpret_cast<const void*>(&RecordTrigger));
        return true;
    }();
    (void)registered;
}

void PlayLevelTest::SetUp()
{
    GameTest::SetUp();
    if (GetGameManagerPtr(kTagManagerSlot) == nullptr)
    {
        m_Tags = static_cast<TagManager*>(
            ::Object::CreateByClassID(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->Reset();
        SetGameManager(kTagManagerSlot, m_Tags);
    }
    auto* tags = static_cast<TagManager*>(GetGameManagerPtr(kTagManagerSlot));
    const char* surfaceTags[] = {kMode1Tag, kMode2Tag, kSharedTag};
    for (int i = 0; i < 3; ++i)
    {
        if (tags->StringToTag(surfaceTags[i]) < 0)
            tags->RegisterDefaultTag(kFirstTag + i, surfaceTags[i]);
    }
    m_Settings = static_cast<Physics2DSettings*>(
        ::Object::CreateByClassID(Physics2DSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Settings->Reset();
    SetGameManager(kPhysics2DSettingsSlot, m_Settings);
    m_Settings->OnAfterLoad(kAwakeDefault);
    // The frame driver cleared the loop hooks; a fresh context installs the physics ones again.
    DestroyPhysics2DContext();
    CreatePhysics2DContext();
    m_PreviousScreen = GetScreenManagerPtr();
    SetScreenManager(&m_Screen);
    ScreenManagerIPhone::ResetState();
    HostApiUpdateScreenSize(LevelScreen::kWidth, LevelScreen::kHeight, 1);
    ResetInput();
    Heard().clear();
}

void PlayLevelTest::TearDown()
{
    for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        DestroyObjectWithChecks(*it, true);
    m_Roots.clear();
    GameTest::TearDown();
    ShutdownInput();
    ScreenManagerIPhone::ResetState();
    SetScreenManager(m_PreviousScreen);
    ResetEmptyPhysics2DWorld();
    SetGameManager(kPhysics2DSettingsSlot, nullptr);
    DestroyObjectNow(m_Settings);
    if (m_Tags != nullptr)
    {
        SetGameManager(kTagManagerSlot, nullptr);
        DestroyObjectNow(m_Tags);
        m_Tags = nullptr;
    }
}

::Object* PlayLevelTest::CreateNative(int classID)
{
    auto* object = ::Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return object;
}

void PlayLevelTest::AttachNative(Radir::GameObject& gameObject, Radir::Component& component)
{
    component.CheckConsistency();
    gameObject.AttachComponent(component);
    component.OnAfterLoad(kAwakeNewObject);
}

Radir::GameObject& PlayLevelTest::Object(const char* name, float x, float y)
{
    Radir::GameObject& gameObject = *CreateGameObject(name, "Transform", nullptr);
    gameObject.GetTransform()->SetPosition(Vector3f(x, y, 0.0f));
    m_Roots.push_back(&gameObject);
    return gameObject;
}

Rigidbody2D& PlayLevelTest::Body(Radir::GameObject& gameObject, float gravityScale, bool kinematic)
{
    return Add<Rigidbody2D>(gameObject, [&](Rigidbody2D& body) {
        body.m_GravityScale = gravityScale;
        body.m_IsKinematic = kinematic ? 1 : 0;
    });
}

BoxCollider2D& PlayLevelTest::Box(Radir::GameObject& gameObject, float width, float height, bool trigger)
{
    return Add<BoxCollider2D>(gameObject, [&](BoxCollider2D& box) {
        box.m_Size = Vector2f(width, height);
        box.m_IsTrigger = trigger ? 1 : 0;
    });
}

CircleCollider2D& PlayLevelTest::Circle(Radir::GameObject& gameObject, float radius, bool trigger)
{
    return Add<CircleCollider2D>(gameObject, [&](CircleCollider2D& circle) {
        circle.m_Radius = radius;
        circle.m_IsTrigger = trigger ? 1 : 0;
    });
}

managed::Object* PlayLevelTest::AddScript(Radir::GameObject& gameObject, const char* className)
{
    CoreString error;
    ScriptingClassPtr klass = ScriptingClassFromName("", "", className);
    EXPECT_NE(klass, nullptr) << className;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
    EXPECT_NE(behaviour, nullptr) << error.c_str();
    return behaviour != nullptr ? static_cast<managed::Object*>(static_cast<void*>(behaviour->GetInstance())) : nullptr;
}

void PlayLevelTest::SetTag(Radir::GameObject& gameObject, const char* tag)
{
    const int number = static_cast<TagManager*>(GetGameManagerPtr(kTagManagerSlot))->StringToTag(tag);
    ASSERT_GE(number, 0) << tag;
    gameObject.SetTag(uint16_t(number));
}

Radir::GameObject& PlayLevelTest::Block(const char* name, const char* tag, float x, float y, float width, float height)
{
    Radir::GameObject& block = Object(name, x, y);
    block.SetLayer(kGroundLayer);
    SetTag(block, tag);
    Box(block, width, height);
    return block;
}

int PlayLevelTest::Logged(const std::string& entry)
{
    return int(std::count(GameLog().begin(), GameLog().end(), entry));
}

Game::TouchGestures* PlayLevelTest::MakeTouchInput()
{
    if (Game::TouchGestures* existing = Game::TouchGestures::get_Instance())
        return existing;
    return Script<Game::TouchGestures>(Object("Touch input", 0.0f, 0.0f));
}

// The runner's body continues bullet-like between steps ("m_CollisionDetection" 1), as the
// level's scene stores it.
PlayLevelTest::Runner PlayLevelTest::MakeRunner(float x, float y, float acceleration)
{
    MakeTouchInput();
    Runner runner;
    Radir::GameObject& object = Object("Runner", x, y);
    object.SetLayer(kRunnerLayer);
    runner.gameObject = &object;
    runner.body = &Add<Rigidbody2D>(object, [](Rigidbody2D& body) {
        body.m_CollisionDetection = 1;
        body.m_Constraints = Rigidbody2D::kFreezeRotation;
    });
    Circle(object, 0.25f);
    Radir::GameObject& visible = Object("Runner body", x, y);
    Radir::GameObject& burst = Object("Death burst", 0.0f, 0.0f);
    runner.colourMode = Script<Game::RunnerColourMode>(object);
    runner.colourMode->mode1Tag = managed::String::NewFromUTF8(kMode1Tag);
    runner.colourMode->mode2Tag = managed::String::NewFromUTF8(kMode2Tag);
    runner.colourMode->sharedTag = managed::String::NewFromUTF8(kSharedTag);
    runner.contacts = Script<Game::ContactTracker>(object);
    runner.contacts->castMask.m_Mask = 1 << kGroundLayer;
    runner.runSpeed = Script<Game::RunSpeedController>(object);
    runner.runSpeed->acceleration = acceleration;
    runner.jump = Script<Game::JumpController>(object);
    runner.zones = Script<Game::ZoneFlagSensor>(object);
    runner.zones->layerMask.m_Mask = 1 << kZoneLayer;
    runner.boost = Script<Game::SwitchBoost>(object);
    runner.boost->contacts = runner.contacts;
    runner.boost->runSpeed = runner.runSpeed;
    runner.boost->colourMode = runner.colourMode;
    runner.controller = Script<Game::RunnerController>(object);
    runner.controller->zoneSensor = runner.zones;
    runner.controller->body = Wrapper<RadirEngine::GameObject>(visible);
    runner.controller->deathBurst = Script<Game::DeathBurst>(burst);
    runner.controller->add_Died(PlayListener::Handler<Game::RunnerController::DiedHandler>("died", "OnSender", 2));
    // Start runs with the first frame; the session sets run mode 1 then.
    runner.controller->SetRunMode(Game::RunnerController::kRunning);
    return runner;
}

void PlayLevelTest::Frames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        m_TouchClock += 0.02;
        ProcessInputFrame();
        m_Frames->Frame(0.02);
    }
}

// Pixels with y up become view points with y down.
PlatformTouchRef PlayLevelTest::Press(float x, float y)
{
    PlatformTouchRef touch = std::make_shared<PlatformTouch>();
    touch->view = &m_View;
    touch->phase = kTouchPhaseBegan;
    touch->x = touch->previousX = x * m_View.width / float(LevelScreen::kWidth);
    touch->y = touch->previousY = (1.0f - y / float(LevelScreen::kHeight)) * m_View.height;
    touch->timestamp = m_TouchClock;
    m_Down.push_back(touch);
    ProcessTouchEvent({touch}, m_Down);
    return touch;
}

void PlayLevelTest::Lift(const PlatformTouchRef& touch)
{
    touch->phase = kTouchPhaseEnded;
    touch->timestamp = m_TouchClock;
    ProcessTouchEvent({touch}, m_Down);
    std::erase(m_Down, touch);
}
} // namespace GameTests
