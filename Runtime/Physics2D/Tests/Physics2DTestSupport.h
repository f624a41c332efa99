#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class TimeManager;
struct ContactProbe;

// A 2D physics message as the game object's Transform heard it. For collisions, the other side
// and the normal are those the receiving side's Collision2D shows.
struct HeardMessage2D
{
    std::string target;
    std::string message;
    std::string other;
    Vector2f normal;
    int pointCount = 0;
};

// The engine started the way the program starts it, with 2D physics registered: the manager is
// published, the world exists and the hooks are installed. Each test gets fresh settings and a
// time manager on a manual clock (fixed step 0.02 s); every log message is kept.
class Physics2DTest : public testing::Test
{
public:
    static std::vector<std::string>& Messages();
    static std::vector<HeardMessage2D>& Heard();
    // Runs after each heard message when set.
    static std::function<void()>& HeardHook();
    // "target:message" of every heard message, in order.
    static std::vector<std::string> HeardNames();

protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform at the position, under the parent.
    Radir::GameObject& MakeGameObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
        Transform* parent = nullptr);
    // Adds a component whose stored fields `configure` sets first: checked, attached (which wakes
    // it as activated) and then woken as a component added at run time.
    template<class T, class Configure> T& Add(Radir::GameObject& gameObject, Configure configure);
    template<class T> T& Add(Radir::GameObject& gameObject)
    {
        return Add<T>(gameObject, [](T&) { });
    }

    // One frame of `seconds` on the manual clock, with its fixed steps (unless skipped) and the
    // interpolation hook after them. Returns the number of fixed steps.
    int Frame(double seconds, bool runFixedSteps = true);
    // The fixed-step hook alone, `count` times.
    static void Step(int count = 1);

    // A ContactProbe script component on the game object.
    ContactProbe& AddProbe(Radir::GameObject& gameObject);

    Physics2DSettings& Settings() { return *m_Settings; }
    TimeManager& Time() { return *m_Time; }
    bool Logged(const std::string& text) const;

private:
    static Radir::Component* CreateComponent(int classID);
    static void Attach(Radir::GameObject& gameObject, Radir::Component& component);

    Physics2DSettings* m_Settings = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<Radir::GameObject*> m_Roots;
};

template<class T, class Configure> T& Physics2DTest::Add(Radir::GameObject& gameObject, Configure configure)
{
    T& component = *static_cast<T*>(CreateComponent(T::kClassID));
    configure(component);
    Attach(gameObject, component);
    return component;
}

// Reads a value stored with another (older) layout into the object through the stored tree.
template<class Stored> void ReadStoredLayout(Object& object, Stored& stored)
{
    ReadObjectThroughStoredLayout(object, stored);
}
