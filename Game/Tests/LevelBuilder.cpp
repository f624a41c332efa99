/*
 * Builds and tears down small 2D levels for the tests out of real engine objects, without a scene
 * file. StartLevel puts the tags, physics settings, physics world, screen and input in place, and
 * has to run before objects are made. The object helpers record what they create as roots, which
 * EndLevel destroys before it takes the managers away. MakeRunner combines these helpers into a
 * complete player, with its scripts wired together by hand.
 */
#include "Game/Tests/LevelBuilder.h"

#include "Game/Play/Level/ZoneFlagSensor.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Game/Play/Runner/JumpController.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Play/Runner/SwitchBoost.h"
#include "Game/Play/Runner/TouchGestures.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/TagManager.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostQueryBindings.h"
#include "Runtime/Platform/iOS/PlayerPrefsBindings.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Texturing/RenderTextureBindingCalls.h"

#include <cstdio>

namespace GameTests
{
void LevelBuilder::RegisterLevelModules()
{
    RegisterPhysics2D();
    RegisterHostQueryInternalCalls();
    RegisterPlayerPrefsInternalCalls();
    AddEngineInternalCallRegistration(&RegisterRenderTextureBindingCalls);
}

// The world made by the settings class's start-up knew no module yet; a fresh one takes it and
// installs the loop hooks (a frame driver clears them, so levels call this again).
void LevelBuilder::AttachPhysics2D()
{
    // The manager is created once and then kept, while the world below is replaced on each call,
    // so bodies should be added after this and not before.
    if (GetIPhysics2D() == nullptr)
        CreatePhysics2DManager();
    DestroyPhysics2DContext();
    CreatePhysics2DContext();
}

// The order matters: the settings must sit in their slot before the physics world is made, and the
// level's screen must be installed before the host reports its size.
void LevelBuilder::StartLevel()
{
    // An existing tag manager is reused. m_Tags is set only when one is created here, which is how
    // EndLevel knows whether it may destroy it.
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
        // A name that is already registered keeps its number, so repeated levels add no
        // duplicates. New names get the first project tag plus their index, 0 to 2.
        if (tags->StringToTag(surfaceTags[i]) < 0)
            tags->RegisterDefaultTag(TagManager::kFirstProjectTag + i, surfaceTags[i]);
    }
    m_Settings = static_cast<Physics2DSettings*>(
        ::Object::CreateByClassID(Physics2DSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Settings->Reset();
    SetGameManager(kPhysics2DSettingsSlot, m_Settings);
    m_Settings->OnAfterLoad(kAwakeDefault);
    AttachPhysics2D();
    // Remembered so that EndLevel can put the earlier screen manager back.
    m_PreviousScreen = GetScreenManagerPtr();
    SetScreenManager(&m_Screen);
    ScreenManagerIPhone::ResetState();
    HostApiUpdateScreenSize(LevelScreen::kWidth, LevelScreen::kHeight, 1);
    ResetInput();
}

void LevelBuilder::EndLevel()
{
    // Newest objects go first, while the physics world, settings and tags they may refer to still
    // exist.
    for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        DestroyObjectWithChecks(*it, true);
    m_Roots.clear();
    ShutdownInput();
    ScreenManagerIPhone::ResetState();
    SetScreenManager(m_PreviousScreen);
    ResetEmptyPhysics2DWorld();
    // The slot is emptied before the object is destroyed, so a lookup cannot find a dead manager.
    SetGameManager(kPhysics2DSettingsSlot, nullptr);
    DestroyObjectNow(m_Settings);
    if (m_Tags != nullptr)
    {
        SetGameManager(kTagManagerSlot, nullptr);
        DestroyObjectNow(m_Tags);
        m_Tags = nullptr;
    }
}

::Object* LevelBuilder::CreateNative(int classID)
{
    auto* object = ::Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return object;
}

// The component already belongs to its object when OnAfterLoad runs, so its start-up code can
// reach the object and the components added earlier.
void LevelBuilder::AttachNative(Radir::GameObject& gameObject, Radir::Component& component)
{
    component.CheckConsistency();
    gameObject.AttachComponent(component);
    component.OnAfterLoad(kAwakeNewObject);
}

Radir::GameObject& LevelBuilder::Object(const char* name, float x, float y)
{
    // The null pointer ends the variable list of component names and must stay last.
    Radir::GameObject& gameObject = *CreateGameObject(name, "Transform", nullptr);
    gameObject.GetTransform()->SetPosition(Vector3f(x, y, 0.0f));
    m_Roots.push_back(&gameObject);
    return gameObject;
}

Rigidbody2D& LevelBuilder::Body(Radir::GameObject& gameObject, float gravityScale, bool kinematic)
{
    return Add<Rigidbody2D>(gameObject,
        [&](Rigidbody2D& body)
        {
            body.m_GravityScale = gravityScale;
            body.m_IsKinematic = kinematic ? 1 : 0;
        });
}

BoxCollider2D& LevelBuilder::Box(Radir::GameObject& gameObject, float width, float height, bool trigger)
{
    return Add<BoxCollider2D>(gameObject,
        [&](BoxCollider2D& box)
        {
            box.m_Size = Vector2f(width, height);
            box.m_IsTrigger = trigger ? 1 : 0;
        });
}

CircleCollider2D& LevelBuilder::Circle(Radir::GameObject& gameObject, float radius, bool trigger)
{
    return Add<CircleCollider2D>(gameObject,
        [&](CircleCollider2D& circle)
        {
            circle.m_Radius = radius;
            circle.m_IsTrigger = trigger ? 1 : 0;
        });
}

// An unknown class name prints a message and gives null, so callers have to check the result
// before using it.
managed::Object* LevelBuilder::AddScript(Radir::GameObject& gameObject, const char* className)
{
    ScriptingClassPtr klass = ScriptingClassFromName("", "", className);
    if (klass == nullptr)
    {
        std::fprintf(stderr, "The script class %s is not known\n", className);
        return nullptr;
    }
    return AddScript(gameObject, klass);
}

managed::Object* LevelBuilder::AddScript(Radir::GameObject& gameObject, managed::Class* klass)
{
    CoreString error;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
    if (behaviour == nullptr)
    {
        std::fprintf(stderr, "The script component %s was not added: %s\n", klass->GetName(), error.c_str());
        return nullptr;
    }
    // The result is the managed script instance, not the native MonoBehaviour. The step through
    // void pointer is needed because the two pointer types are unrelated to the compiler.
    return static_cast<managed::Object*>(static_cast<void*>(behaviour->GetInstance()));
}

// Unlike Object, this sets no position, and the object carries a RectTransform in place of a plain
// Transform. It is a root too, so EndLevel removes it.
Radir::GameObject& LevelBuilder::UiObject(const char* name)
{
    Radir::GameObject& gameObject = *CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
    m_Roots.push_back(&gameObject);
    return gameObject;
}

void LevelBuilder::SetTag(Radir::GameObject& gameObject, const char* tag)
{
    const int number = static_cast<TagManager*>(GetGameManagerPtr(kTagManagerSlot))->StringToTag(tag);
    // A negative number means the tag is unknown; the object then keeps the tag it had.
    if (number >= 0)
        gameObject.SetTag(uint16_t(number));
}

// The block gets a collider but no rigidbody, so it stays fixed. Its layer is the one the runner's
// contact cast looks for; on another layer the tracker would not see it as ground.
Radir::GameObject& LevelBuilder::Block(const char* name, const char* tag, float x, float y, float width, float height)
{
    Radir::GameObject& block = Object(name, x, y);
    block.SetLayer(kGroundLayer);
    SetTag(block, tag);
    Box(block, width, height);
    return block;
}

Game::TouchGestures* LevelBuilder::MakeTouchInput()
{
    // One touch reader is shared, so a second runner in the same level does not add another that
    // would report the same touches twice.
    if (Game::TouchGestures* existing = Game::TouchGestures::get_Instance())
        return existing;
    return Script<Game::TouchGestures>(Object("Touch input", 0.0f, 0.0f));
}

// The runner's body continues bullet-like between steps ("m_CollisionDetection" 1), as the
// level's scene stores it.
LevelBuilder::Runner LevelBuilder::MakeRunner(float x, float y, float acceleration)
{
    MakeTouchInput();
    Runner runner;
    Radir::GameObject& object = Object("Runner", x, y);
    object.SetLayer(kRunnerLayer);
    runner.gameObject = &object;
    runner.body = &Add<Rigidbody2D>(object,
        [](Rigidbody2D& body)
        {
            body.m_CollisionDetection = 1;
            body.m_Constraints = Rigidbody2D::kFreezeRotation;
        });
    // With radius 0.25, a runner on a block of height 1 centred at y 0 rests with its centre near
    // 0.5 + 0.25 = 0.75.
    Circle(object, 0.25f);
    // The visible body and the burst are roots of their own, not children of the runner, so they
    // do not inherit its movement.
    Radir::GameObject& visible = Object("Runner body", x, y);
    Radir::GameObject& burst = Object("Death burst", 0.0f, 0.0f);
    runner.colourMode = Script<Game::RunnerColourMode>(object);
    // These must be the same names StartLevel registers and Block assigns, or surfaces would match
    // no colour mode.
    runner.colourMode->mode1Tag = managed::String::NewFromUTF8(kMode1Tag);
    runner.colourMode->mode2Tag = managed::String::NewFromUTF8(kMode2Tag);
    runner.colourMode->sharedTag = managed::String::NewFromUTF8(kSharedTag);
    runner.contacts = Script<Game::ContactTracker>(object);
    // A mask holds one bit per layer, not the layer number: layer 3, for example, would give 8.
    runner.contacts->castMask.m_Mask = 1 << kGroundLayer;
    runner.runSpeed = Script<Game::RunSpeedController>(object);
    // Speed gained per second: a value of 10 adds 0.2 in a step of 0.02 s, before damping.
    runner.runSpeed->acceleration = acceleration;
    runner.jump = Script<Game::JumpController>(object);
    runner.zones = Script<Game::ZoneFlagSensor>(object);
    runner.zones->layerMask.m_Mask = 1 << kZoneLayer;
    runner.boost = Script<Game::SwitchBoost>(object);
    // The references are filled in by hand, so the contact, speed and colour scripts have to be
    // added before this point.
    runner.boost->contacts = runner.contacts;
    runner.boost->runSpeed = runner.runSpeed;
    runner.boost->colourMode = runner.colourMode;
    runner.controller = Script<Game::RunnerController>(object);
    runner.controller->zoneSensor = runner.zones;
    runner.controller->body = Wrapper<RadirEngine::GameObject>(visible);
    runner.controller->deathBurst = Script<Game::DeathBurst>(burst);
    // Start runs with the first frame; the session sets run mode 1 then.
    runner.controller->SetRunMode(Game::RunnerController::kRunning);
    return runner;
}
} // namespace GameTests
