#include "Game/Play/Character/TrailStrip.h"
#include "Game/Play/TimeControl.h"
#include "Game/Tests/PlayLevel.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GameTests
{
using Game::TrailPoint;
using Game::TrailStrip;
using RadirEngine::Vector3;

// A strip following a target that the test moves; one fixed step per frame.
class TrailStrips : public PlayLevelTest
{
protected:
    TrailStrip* MakeStrip(int32_t pointCount = 30, bool fixedStepMode = true)
    {
        m_Target = &Object("Target", 0.0f, 0.0f);
        Radir::GameObject& object = Object("Strip owner", 0.0f, 0.0f);
        object.SetActive(false);
        auto* strip = Script<TrailStrip>(object);
        strip->target = Wrapper<RadirEngine::Transform>(*m_Target->GetTransform());
        strip->pointCount = pointCount;
        strip->fixedStepMode = fixedStepMode;
        object.SetActive(true);
        return strip;
    }
    // Frames in which the target moves by `step` in x before each.
    void Move(int frames, float step)
    {
        for (int i = 0; i < frames; ++i)
        {
            Vector3f at = m_Target->GetTransform()->GetPosition();
            m_Target->GetTransform()->SetPosition(Vector3f(at.x + step, at.y, at.z));
            Frames(1);
        }
    }
    static int ActivePoints(TrailStrip* strip)
    {
        const TrailPoint* points = strip->points->Data();
        return int(std::count_if(points, points + strip->pointCount, [](const TrailPoint& p) { return p.active; }));
    }
    static bool NoQuads(TrailStrip* strip)
    {
        const int32_t* triangles = strip->triangles->Data();
        return std::all_of(triangles, triangles + 6 * strip->pointCount, [](int32_t i) { return i == 0; });
    }

    Radir::GameObject* m_Target = nullptr;
};

// Its own hidden object with a mesh filter and renderer, on the owner's layer; uvs alternate;
// disabled with the component and destroyed with it.
TEST_F(TrailStrips, TheStripIsAHiddenObjectOfItsOwnThatLivesAndDiesWithTheComponent)
{
    TrailStrip* strip = MakeStrip();
    RadirEngine::GameObject* stripObject = strip->stripObject;
    ASSERT_TRUE(IsLive(stripObject));
    EXPECT_EQ(stripObject->get_name()->ToUTF8(), TrailStrip::kStripName);
    EXPECT_EQ(stripObject->get_hideFlags(), RadirEngine::HideFlags::HideAndDontSave);
    EXPECT_EQ(stripObject->get_layer(), strip->get_gameObject()->get_layer());
    EXPECT_NE(stripObject->GetComponent<RadirEngine::MeshFilter>(), nullptr);
    EXPECT_NE(stripObject->GetComponent<RadirEngine::MeshRenderer>(), nullptr);
    EXPECT_EQ(strip->mesh->get_vertices()->GetLength(), 60);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(strip->uvs->Data()[i].x, i % 2 == 0 ? 0.0f : 1.0f);

    strip->set_enabled(false);
    EXPECT_FALSE(stripObject->get_activeSelf());
    strip->set_enabled(true);
    EXPECT_TRUE(stripObject->get_activeSelf());
    RadirEngine::Object::DestroyNow(strip);
    FlushDestroy();
    EXPECT_FALSE(IsLive(stripObject));
}

// A level's unload destroys its objects in no set order. Making the strip leaves no object but
// the strip (a second construction left one bound to the strip's wrapper: destroyed with the
// scene, it unbound the wrapper, and the strip and its mesh outlived every level).
TEST_F(TrailStrips, TheStripGoesWithItsComponentWhateverTheSceneDestroysFirst)
{
    const auto liveOf = [](int classID)
    {
        dynamic_array<::Object*> objects(kMemTempAlloc);
        ::Object::FindObjectsOfType(classID, objects, false);
        return std::vector<::Object*>(objects.begin(), objects.end());
    };
    const std::vector<::Object*> before = liveOf(kGameObjectClassID);
    const size_t meshesBefore = liveOf(kMeshClassID).size();
    TrailStrip* strip = MakeStrip();
    // By its id: the wrapper that the stray object unbound reads as destroyed while the strip lives.
    const InstanceID stripID = strip->stripObject->GetInstanceID();
    const ::Object* owner = static_cast<::Object*>(strip->get_gameObject()->GetNativePointer());
    EXPECT_EQ(liveOf(kGameObjectClassID).size(), before.size() + 3) << "the target, the owner and the strip";
    EXPECT_EQ(liveOf(kMeshClassID).size(), meshesBefore + 1);

    // What the scene holds beyond the test's own objects goes first, then the component.
    for (::Object* object : liveOf(kGameObjectClassID))
        if (std::find(before.begin(), before.end(), object) == before.end() && object != owner
            && object != static_cast<::Object*>(m_Target) && object->GetHideFlags() == 0)
            DestroyObjectNow(object);
    RadirEngine::Object::DestroyNow(strip);
    FlushDestroy();
    EXPECT_EQ(::Object::IDToPointer(stripID), nullptr);
}

// The first three steps after the reset only follow the target; from the fourth the speed is
// smoothed and, once the emit timer (0.05 s from the start) runs out, points are added.
TEST_F(TrailStrips, NothingIsEmittedInTheFirstThreeStepsAfterAReset)
{
    TrailStrip* strip = MakeStrip();
    Move(3, 0.2f);
    EXPECT_EQ(strip->smoothedSpeed, 0.0f);
    EXPECT_EQ(strip->head, 0);
    EXPECT_NEAR(strip->lastPosition.x, 0.6f, 1e-5f);
    Move(1, 0.2f);
    EXPECT_GT(strip->smoothedSpeed, 0.0f);
    Move(1, 0.2f);
    EXPECT_EQ(strip->head, 0) << "the timer has 0.01 s left";
    Move(1, 0.2f);
    EXPECT_EQ(strip->head, 1);
    EXPECT_FALSE(NoQuads(strip));

    strip->Reset();
    EXPECT_TRUE(NoQuads(strip));
    EXPECT_EQ(strip->head, 0);
    Move(1, 0.2f);
    // The cleared quads reach the mesh at once: a respawn draws no quad back to where it died.
    managed::ArrayOf<int32_t>* drawn = strip->mesh->GetIndices(0);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(std::all_of(drawn->Data(), drawn->Data() + drawn->GetLength(), [](int32_t i) { return i == 0; }));
    Move(2, 0.2f);
    EXPECT_EQ(strip->head, 0);
}

// A still target adds no points and leaves the head's intensity; the points age, expire and
// retire until no quad is left.
TEST_F(TrailStrips, AStillTargetEmitsNothingAndItsPointsVanish)
{
    TrailStrip* strip = MakeStrip();
    Move(30, 0.2f);
    const int32_t head = strip->head;
    const float intensity = strip->points->Data()[head].intensity;
    ASSERT_GT(ActivePoints(strip), 5);
    ASSERT_GT(intensity, 0.0f);
    Move(10, 0.0005f);
    EXPECT_EQ(strip->head, head);
    EXPECT_EQ(strip->points->Data()[head].intensity, intensity);
    Move(40, 0.0f);
    EXPECT_EQ(ActivePoints(strip), 0);
    EXPECT_TRUE(NoQuads(strip));
}

// Intensity = clamp01(0.1 x (smoothed speed - 0.1)); steps of 0.1 s at exactly the smoothed speed
// keep it.
TEST_F(TrailStrips, TheHeadsIntensityFollowsTheSmoothedSpeed)
{
    TrailStrip* strip = MakeStrip();
    Move(4, 0.0f);
    const struct
    {
        float speed, intensity;
    } cases[] = {{10.1f, 1.0f}, {20.0f, 1.0f}, {5.1f, 0.5f}, {0.1f, 0.0f}, {0.05f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.speed);
        strip->smoothedSpeed = c.speed;
        strip->points->Data()[strip->head].intensity = 0.7f;
        Vector3f at = m_Target->GetTransform()->GetPosition();
        m_Target->GetTransform()->SetPosition(Vector3f(at.x + c.speed * 0.1f, at.y, at.z));
        strip->Step(0.1f);
        EXPECT_NEAR(strip->smoothedSpeed, c.speed, 1e-4f);
        EXPECT_NEAR(strip->points->Data()[strip->head].intensity, c.intensity, 1e-5f);
    }
}

// Quad e joins the edge pair of e to that of e + 1, wrapping at the ring's end.
TEST_F(TrailStrips, EachAddedPointJoinsItsQuadToTheNextPairAroundTheRing)
{
    TrailStrip* strip = MakeStrip(3);
    strip->lifetime = 10.0f;
    strip->Reset();
    Move(3 + 3 + 9, 0.2f); // quiet steps, the first emission, then one every third step
    ASSERT_EQ(strip->head, 1) << "four points added: the ring of three wrapped";
    const int32_t expected[18] = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4, 4, 5, 1, 4, 1, 0};
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(strip->triangles->Data()[i], expected[i]) << i;
}

// On the fixed step the late frame draws each point at its life blended by the factor (1
// without a time control): width from 0.1 at birth to 0.5 at the end of life; the head sits on
// the target at the start width. The mesh gets the same vertices.
TEST_F(TrailStrips, PointsWidenWithAgeAndTheHeadSitsOnTheTarget)
{
    for (bool fixedStepMode : {true, false})
    {
        SCOPED_TRACE(fixedStepMode);
        TrailStrip* strip = MakeStrip(30, fixedStepMode);
        Move(20, 0.2f);
        const Vector3 target = strip->target->get_position();
        const TrailPoint* points = strip->points->Data();
        const Vector3* vertices = strip->vertices->Data();
        EXPECT_NEAR(vertices[2 * strip->head].x, target.x, 1e-5f);
        EXPECT_NEAR(vertices[2 * strip->head].y - vertices[2 * strip->head + 1].y, -0.1f, 1e-5f);
        int checked = 0;
        for (int32_t i = 0; i < strip->pointCount; ++i)
        {
            if (i == strip->head || !points[i].active || points[i].expired)
                continue;
            const float age = 1.0f - points[i].life / strip->lifetime;
            const float width = 0.1f + 0.4f * age;
            EXPECT_NEAR(std::fabs(vertices[2 * i].y - vertices[2 * i + 1].y), width, 1e-4f) << i;
            EXPECT_NEAR(vertices[2 * i].x, points[i].position.x, 1e-5f);
            ++checked;
        }
        EXPECT_GT(checked, 2);
        const Vector3* uploaded = strip->mesh->get_vertices()->Data();
        EXPECT_EQ(uploaded[2 * strip->head].x, vertices[2 * strip->head].x);
        EXPECT_EQ(uploaded[2 * strip->head + 1].y, vertices[2 * strip->head + 1].y);
    }
}

// With the time control's factor at 0 a point is drawn at its life before the last step.
TEST_F(TrailStrips, OnTheFixedStepPointsAreDrawnBetweenTheirLastTwoLivesByTheFactor)
{
    auto* time = Script<Game::TimeControl>(Object("Time", 0.0f, 0.0f));
    TrailStrip* strip = MakeStrip();
    Move(20, 0.2f);
    time->set_enabled(false); // keeps the factor the test sets
    time->interpolationFactor = 0.0f;
    Move(1, 0.2f);
    const TrailPoint* points = strip->points->Data();
    const Vector3* vertices = strip->vertices->Data();
    int checked = 0;
    for (int32_t i = 0; i < strip->pointCount; ++i)
    {
        if (i == strip->head || !points[i].active || points[i].expired)
            continue;
        const float width = 0.1f + 0.4f * (1.0f - points[i].prevLife / strip->lifetime);
        EXPECT_NEAR(std::fabs(vertices[2 * i].y - vertices[2 * i + 1].y), width, 1e-4f) << i;
        ++checked;
    }
    EXPECT_GT(checked, 2);
}

// Fewer than two points cannot make a ring: the strip keeps two and runs.
TEST_F(TrailStrips, APointCountBelowTwoMakesARingOfTwo)
{
    for (int32_t count : {0, -5, 1})
    {
        SCOPED_TRACE(count);
        TrailStrip* strip = MakeStrip(count);
        EXPECT_EQ(strip->pointCount, 2);
        Move(20, 0.2f);
        EXPECT_LT(strip->head, 2);
    }
}
} // namespace GameTests
