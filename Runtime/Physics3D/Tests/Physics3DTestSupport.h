#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Serialization/Tests/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TimeManager;
class Rigidbody;
class TestCollider;

// A log entry as a test sees it.
struct KeptLogEntry
{
    std::string message;
    std::string file;
    int line = 0;
    bool error = false;
};

// The engine started the way the program starts it, with 3D physics registered, on a job system
// of 3 workers (a four-processor device). Each test gets a fresh manager in slot 9 and a time
// manager on a manual clock (fixed step 0.02 s); every log entry is kept.
class Physics3DTest : public testing::Test
{
public:
    static std::vector<KeptLogEntry>& Entries();

protected:
    void SetUp() override;
    void TearDown() override;

    Radir::GameObject& MakeGameObject(
        const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f), Transform* parent = nullptr);
    // A body that is checked and attached (which wakes it); `interpolate` is set before.
    Rigidbody& AddBody(Radir::GameObject& gameObject, int interpolate = 0);
    // A test collider whose shape goes on the game object's body.
    TestCollider& AddCollider(Radir::GameObject& gameObject, uint32_t interest = 0);

    // One frame of `seconds` on the manual clock: the first-fixed-step hook, the fixed steps, then
    // the interpolation hook. Returns the number of fixed steps.
    int Frame(double seconds);

    PhysicsManager& Manager() { return *m_Manager; }
    TimeManager& Time() { return *m_Time; }
    bool Logged(const std::string& text) const;
    int CountLogged(const std::string& text) const;

private:
    PhysicsManager* m_Manager = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<Radir::GameObject*> m_Roots;
};

template<class Stored> void ReadStoredLayout(Object& object, Stored& stored)
{
    ReadObjectThroughStoredLayout(object, stored);
}
