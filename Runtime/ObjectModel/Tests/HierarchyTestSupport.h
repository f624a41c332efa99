#pragma once

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

inline void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// What the probes and their message handlers saw: "name:what" or "name:what:value" per event.
std::vector<std::string>& HierarchyTestEvents();

// A component that writes what happens to it into the fixture's event list and listens to the
// transform and hierarchy messages.
class ProbeComponent : public Radir::Component
{
    RADIR_OBJECT_CLASS(ProbeComponent, Radir::Component, 320)

public:
    ProbeComponent(MemoryLabel label, ObjectCreationMode mode)
        : Radir::Component(label, mode)
    {
    }

    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(Radir::DeactivateOperation operation) override;
    uint32_t GetMessageInterest() override { return interest; }
    void OnMessageInterestChanged(uint32_t mask) override;
    void OnBeforeDestroy() override;

    uint32_t interest = 0;
    std::function<void(ProbeComponent&)> onAfterLoad;
    std::function<void(ProbeComponent&)> onDeactivate;
    // Runs after the probe has noted an "OnTransformChanged".
    std::function<void(ProbeComponent&)> onTransformChanged;
};

// Game objects with Transforms and probes in a fresh object model, with the probes' messages
// registered. Everything made through the helpers is destroyed afterwards.
class HierarchyTest : public FreshObjectModelTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform under the given father (local pose kept).
    Radir::GameObject& MakeGameObject(const char* name, Transform* father = nullptr, bool active = true);
    Transform& MakeTransform(const char* name, Transform* father = nullptr)
    {
        return *MakeGameObject(name, father).GetTransform();
    }
    ProbeComponent& AddProbe(Radir::GameObject& gameObject);
    // A registered object of the class, destroyed with the rest (not attached to anything).
    template<class T> T& Make()
    {
        T* object = CreateTestObject<T>();
        m_Objects.push_back(object);
        return *object;
    }
    // Objects the code under test created or destroyed on its own.
    void Adopt(Object* object) { m_Objects.push_back(object); }
    void Forget(Object* object);
    // The events that contain the text, joined by spaces.
    static std::string EventsWith(const std::string& text);

    // "name:what" or "name:what:value" per event, in order.
    static std::vector<std::string>& Events();
    std::string JoinedEvents() const;
    static void ClearEvents() { Events().clear(); }

private:
    std::vector<Object*> m_Objects;
};
