#pragma once

#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/ObjectModel/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class RecordingGfxDevice;

// An object's fields as the stream writer stores them, and read back into an object.
std::vector<uint8_t> WriteObjectBytes(Object& object);
void ReadObjectBytes(Object& object, const std::vector<uint8_t>& bytes);

// A concrete renderer with fixed local bounds that counts its draws.
class TestRenderer : public Renderer
{
    RADIR_OBJECT_CLASS(TestRenderer, Renderer, 318)

public:
    TestRenderer(MemoryLabel label, ObjectCreationMode mode)
        : Renderer(label, mode, kRendererTypeMesh)
    {
    }
    void Render(int, const VertexChannelBinding&) override { ++m_Draws; }
    void UpdateLocalAABB() override { m_LocalAABB = m_Bounds; }
    void UpdateSceneMembership() override
    {
        Renderer::UpdateSceneMembership();
        if (m_OnMembership)
            m_OnMembership();
    }

    AABB m_Bounds {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)};
    int m_Draws = 0;
    std::function<void()> m_OnMembership;
};

// A component with the Animator's class id: what a skinned renderer looks for above itself.
class StandInAnimator : public Radir::Component
{
    RADIR_OBJECT_CLASS(StandInAnimator, Radir::Component, 95)

public:
    StandInAnimator(MemoryLabel label, ObjectCreationMode mode)
        : Radir::Component(label, mode)
    {
    }
};

// The engine's classes registered as the program registers them, with the renderers' classes,
// a recording device as the main device, the class post-initializers run (the renderers'
// fallback transform) and every "OnBecameVisible"/"OnBecameInvisible" heard by the game object's
// Transform. Each test starts with an empty renderer scene and keeps every log message.
class MeshRenderingTest : public testing::Test
{
public:
    static std::vector<std::string>& Messages();
    // "name:OnBecameVisible" and the like, in order.
    static std::vector<std::string>& Heard();
    static RecordingGfxDevice& Device();

protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a Transform, destroyed after the test.
    Radir::GameObject& MakeGameObject(const char* name);
    // Creates, resets, checks and attaches a component, then wakes it as added at run time.
    template<class T> T& Add(Radir::GameObject& gameObject)
    {
        return *static_cast<T*>(AddComponentOfClass(gameObject, T::kClassID));
    }
    bool Logged(const std::string& text) const;
    int CountLogged(const std::string& text) const;

private:
    static Radir::Component* AddComponentOfClass(Radir::GameObject& gameObject, int classID);
    std::vector<Radir::GameObject*> m_Roots;
};
