#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/TypeOf.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Texturing/ScreenManager.h"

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
// A screen of the level's size in pixels.
class LevelScreen : public ScreenManager
{
public:
    int GetWidth() const override { return kWidth; }
    int GetHeight() const override { return kHeight; }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 400;
};

// Builds small levels on the real 2D physics for the game's tests and benchmarks: the surface
// tags, the settings and the screen while a level lives, game objects with bodies, colliders and
// script components, and the runner with every part wired. Surface tags: "Light" is safe in mode
// 1, "Dark" in mode 2, "Stone" in both; "Untagged" is none of them.
class LevelBuilder
{
public:
    static constexpr const char* kMode1Tag = "Light";
    static constexpr const char* kMode2Tag = "Dark";
    static constexpr const char* kSharedTag = "Stone";
    static constexpr const char* kNoTag = "Untagged";
    static constexpr int kRunnerLayer = 8;
    static constexpr int kZoneLayer = 9;
    static constexpr int kGroundLayer = 10;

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

    // 2D physics, the host's touch queries, the screen's size and the preferences (the touch
    // halves read a setting), for a program about to start its engine;
    // `AttachPhysics2D` after the start gives the world its module.
    static void RegisterLevelModules();
    static void AttachPhysics2D();

    // Before building: tags, fresh 2D settings and world, the screen; after: everything undone.
    void StartLevel();
    void EndLevel();

    Radir::GameObject& Object(const char* name, float x, float y);
    template<class T, class Configure> T& Add(Radir::GameObject& gameObject, Configure configure)
    {
        T& component = *static_cast<T*>(CreateNative(T::kClassID));
        configure(component);
        AttachNative(gameObject, component);
        return component;
    }
    Rigidbody2D& Body(Radir::GameObject& gameObject, float gravityScale = 1.0f, bool kinematic = false);
    BoxCollider2D& Box(Radir::GameObject& gameObject, float width, float height, bool trigger = false);
    CircleCollider2D& Circle(Radir::GameObject& gameObject, float radius, bool trigger = false);
    // The script component of class T added to the game object, as its script object.
    template<class T> T* Script(Radir::GameObject& gameObject)
    {
        return static_cast<T*>(AddScript(gameObject, managed::ClassOf<T>()));
    }
    managed::Object* AddScript(Radir::GameObject& gameObject, const char* className);
    managed::Object* AddScript(Radir::GameObject& gameObject, managed::Class* klass);
    // A UI element: a rect with a canvas renderer, for the level's screen graphics.
    Radir::GameObject& UiObject(const char* name);
    static void SetTag(Radir::GameObject& gameObject, const char* tag);
    template<class T> static T* Wrapper(::Object& object)
    {
        return static_cast<T*>(static_cast<void*>(GetManagedWrapper(&object)));
    }

    // A static block of the tag, centred at (x, y), on the ground layer.
    Radir::GameObject& Block(const char* name, const char* tag, float x, float y, float width, float height);
    // The runner standing still at (x, y) with every part wired, in run mode 1 once started.
    Runner MakeRunner(float x, float y, float acceleration = 0.0f);
    // The scene-wide touch input.
    Game::TouchGestures* MakeTouchInput();

private:
    static ::Object* CreateNative(int classID);
    static void AttachNative(Radir::GameObject& gameObject, Radir::Component& component);

    LevelScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    Physics2DSettings* m_Settings = nullptr;
    TagManager* m_Tags = nullptr;
    std::vector<Radir::GameObject*> m_Roots;
};
} // namespace GameTests
