#pragma once

#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/AppKit/Touch.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <cstdint>
#include <string>
#include <vector>

class Physics2DSettings;
class TagManager;

namespace Game
{
struct ContactTracker;
struct JumpController;
struct RunSpeedController;
struct RunnerColourMode;
struct RunnerController;
struct SwitchBoost;
struct TouchGestures;
struct ZoneFlagSensor;
} // namespace Game

namespace GameTests
{
// A screen of the level tests' size in pixels.
class LevelScreen : public ScreenManager
{
public:
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 400;
};

// A small level on the real 2D physics, stepped in player-loop frames of one 0.02 s fixed step
// each, with touches injected through the touch table (a 100 x 200 point view on the 200 x 400
// pixel screen). Surface tags: "Light" is safe in mode 1, "Dark" in mode 2, "Stone" in both;
// "Untagged" is none of them.
class PlayLevelTest : public GameTest
{
public:
    static constexpr const char* kMode1Tag = "Light";
    static constexpr const char* kMode2Tag = "Dark";
    static constexpr const char* kSharedTag = "Stone";
    static constexpr const char* kNoTag = "Untagged";
    static constexpr int kRunnerLayer = 8;
    static constexpr int kZoneLayer = 9;
    static constexpr int kGroundLayer = 10;

    // How often the game log holds the entry.
    static int Logged(const std::string& entry);

    // The runner's parts, as script objects.
    struct Runner
    {
        Radir::GameObject* gameObject = nullptr;
        Rigidbody2D* body = nullptr;
        Game::RunnerColourMode* colourMode = nullptr;
        Game::ContactTracker* contacts = nullptr;
        Game::RunSpeedController* runSpeed = nullptr;
        Game::JumpController* jump = nullptr;
        Game::SwitchBoost* boost = nullptr;
        Game::ZoneFlagSensor* zones = nullptr;
        Game::RunnerController* controller = nullptr;
    };

protected:
    void SetUp() override;
    void TearDown() override;

    Radir::GameObject& Object(const char* name, float x, float y);
    template<class T, class Configure> T& Add(Radir::GameObject& gameObject, Configure configure);
    Rigidbody2D& Body(Radir::GameObject& gameObject, float gravityScale = 1.0f, bool kinematic = false);
    BoxCollider2D& Box(Radir::GameObject& gameObject, float width, float height, bool trigger = false);
    CircleCollider2D& Circle(Radir::GameObject& gameObject, float radius, bool trigger = false);
    // The script component of class T added to the game object, as its script object.
    template<class T> T* Script(Radir::GameObject& gameObject)
    {
        return static_cast<T*>(AddScript(gameObject, managed::ClassOf<T>()->GetName()));
    }
    managed::Object* AddScript(Radir::GameObject& gameObject, const char* className);
    static void SetTag(Radir::GameObject& gameObject, const char* tag);
    template<class T> static T* Wrapper(::Object& object)
    {
        return static_cast<T*>(static_cast<void*>(GetManagedWrapper(&object)));
    }

    // A static block of the tag, centred at (x, y), on the ground layer.
    Radir::GameObject& Block(const char* name, const char* tag, float x, float y, float width, float height);
    // The runner standing still at (x, y) with every part wired, in run mode 1 once `Start`ed.
    Runner MakeRunner(float x, float y, float acceleration = 0.0f);
    // The scene-wide touch input.
    Game::TouchGestures* MakeTouchInput();

    // Frames of 0.02 s, one fixed step each; the touch table is read before each.
    void Frames(int count = 1);
    // A finger going down at the pixel position (y up), held until `Lift`.
    PlatformTouchRef Press(float x, float y);
    void Lift(const PlatformTouchRef& touch);

    std::vector<std::string>& Heard() { return GameLog(); }
    // Natives under the effect calls' internal-call names (the particle and animation modules
    // come later): each notes "emit:<count>", "animation:play" or "trigger:<name>" in the game
    // log. Once per process, before the first call resolves.
    static void RegisterEffectRecorders();

    PlatformView m_View {100.0f, 200.0f, true};
    double m_TouchClock = 1.0;
    std::vector<PlatformTouchRef> m_Down;

private:
    static ::Object* CreateNative(int classID);
    static void AttachNative(Radir::GameObject& gameObject, Radir::Component& component);

    LevelScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    Physics2DSettings* m_Settings = nullptr;
    TagManager* m_Tags = nullptr;
    std::vector<Radir::GameObject*> m_Roots;
};

template<class T, class Configure> T& PlayLevelTest::Add(Radir::GameObject& gameObject, Configure configure)
{
    T& component = *static_cast<T*>(CreateNative(T::kClassID));
    configure(component);
    AttachNative(gameObject, component);
    return component;
}
} // namespace GameTests
