/*
 * Steps the decoration scripts frame by frame and checks where they leave their objects. Most
 * cases build a recycler through the fixture, move its runner and compare the sorted x positions
 * of the props still active. The recycler works on a band round the runner: it places at most one
 * prop a frame, switches off those left too far behind and uses them again. The remaining cases
 * cover the starter, which enables another behaviour on its first frame, and the drifting and
 * circling motions.
 */
#include "Game/Play/Decoration/CircularMotion.h"
#include "Game/Play/Decoration/ConstantDrift.h"
#include "Game/Play/Decoration/EnableOnStart.h"
#include "Game/Play/Decoration/SceneryRecycler.h"
#include "Game/Play/Decoration/SpawnedIndex.h"
#include "Game/Tests/GameTestSupport.h"
#include "ScriptApi/Core/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DecorationCases
{
using Game::SceneryRecycler;
using RadirEngine::Transform;

class Decoration : public GameTests::GameTest
{
protected:
    // A recycler at the defaults over two prefabs, with the runner at x.
    SceneryRecycler* MakeRecycler(float runnerX)
    {
        m_Runner = NewGameObject("Runner")->get_transform();
        m_Runner->set_position({runnerX, 0.0f, 0.0f});
        auto* prefabs = managed::ArrayOf<RadirEngine::GameObject*>::New(2);
        for (int i = 0; i < 2; ++i)
        {
            RadirEngine::GameObject* prefab = NewGameObject(i == 0 ? "Tree" : "Rock");
            prefab->AddComponent<Game::SpawnedIndex>();
            prefab->get_transform()->set_position({-1000.0f, 0.0f, 0.0f});
            (*prefabs)[i] = prefab;
        }
        // The holder stays inactive until target and prefabs are set, so the recycler's start
        // finds both. The frame at the end runs that start and the first update, so callers get a
        // recycler that has already placed props.
        RadirEngine::GameObject* holder = NewGameObject("Recycler");
        holder->SetActive(false);
        auto* recycler = holder->AddComponent<SceneryRecycler>();
        recycler->target = m_Runner;
        recycler->prefabs = prefabs;
        holder->SetActive(true);
        m_Frames->Frame();
        return recycler;
    }

    // Rounding to a thousandth lets callers compare floats exactly. Sorting is needed because the
    // list keeps props in the order they were made, and a re-used prop keeps its slot while its x
    // changes.
    static std::vector<float> ActiveXs(SceneryRecycler* recycler)
    {
        std::vector<float> xs;
        for (int32_t i = 0; i < recycler->props->get_Count(); ++i)
        {
            Transform* prop = recycler->props->get_Item(i);
            if (prop->get_gameObject()->get_activeSelf())
                xs.push_back(std::round(prop->get_position().x * 1000.0f) / 1000.0f);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    Transform* m_Runner = nullptr;
};

TEST_F(Decoration, TheRecyclerFillsItsBandAheadOnePropAFrameAndReusesPropsLeftBehind)
{
    SceneryRecycler* recycler = MakeRecycler(0.0f);
    EXPECT_EQ(recycler->startX, 10.0f);
    EXPECT_EQ(recycler->range, 40.0f);
    EXPECT_EQ(recycler->spacing, 5.0f);
    // The start places 10 ... 35; the first frame then adds one more ahead.
    ASSERT_GE(recycler->props->get_Count(), 6);
    for (int32_t i = 0; i < 6; ++i)
    {
        Transform* prop = recycler->props->get_Item(i);
        EXPECT_FLOAT_EQ(prop->get_position().x, 10.0f + 5.0f * static_cast<float>(i));
        EXPECT_EQ(prop->get_parent(), recycler->get_transform());
        auto* index = prop->get_gameObject()->GetComponent<Game::SpawnedIndex>();
        ASSERT_NE(index, nullptr);
        EXPECT_TRUE(index->index == 0 || index->index == 1);
    }
    EXPECT_EQ(ActiveXs(recycler), (std::vector<float> {10, 15, 20, 25, 30, 35, 40}));

    // One prop a frame: ahead first, up to c + range, then behind down to c - range.
    m_Frames->Frame();
    EXPECT_EQ(ActiveXs(recycler).back(), 40.0f) << "the band ahead is full at 40";
    EXPECT_EQ(ActiveXs(recycler).front(), 5.0f);
    // After the prop at 5, nine frames reach -40 and the others find the band full. From -40 to 40
    // in steps of 5 makes 17 props.
    for (int i = 0; i < 20; ++i)
        m_Frames->Frame();
    EXPECT_EQ(ActiveXs(recycler).front(), -40.0f);
    EXPECT_EQ(ActiveXs(recycler).size(), 17u);
    const int32_t made = recycler->props->get_Count();

    // Moving right by 10 drops the prop at -40 (behind c - 45) and re-uses it ahead at 45.
    m_Runner->set_position({10.0f, 0.0f, 0.0f});
    // With the runner at 10 the drop limit is 10 - 45 = -35: the prop at -40 goes, the one exactly
    // at -35 stays. The band now reaches 50, but a single frame adds just 45.
    m_Frames->Frame();
    EXPECT_EQ(ActiveXs(recycler).back(), 45.0f);
    EXPECT_EQ(ActiveXs(recycler).front(), -35.0f);
    EXPECT_EQ(recycler->props->get_Count(), made) << "re-used, not made";
}

TEST_F(Decoration, TheRecyclerStartsAgainAtTheRunnerWhenNoPropIsLeftInItsBand)
{
    SceneryRecycler* recycler = MakeRecycler(0.0f);
    // The props at 10 to 40 all lie behind 1000 - 45 = 955, so one frame drops them all. The new
    // row begins at the runner's own x, without the startX offset of 10.
    m_Runner->set_position({1000.0f, 0.0f, 0.0f});
    m_Frames->Frame();
    const std::vector<float> xs = ActiveXs(recycler);
    // Stops the test here on an empty list, as front() needs an element.
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_EQ(xs.front(), 1000.0f);
    m_Frames->Frame();
    EXPECT_EQ(ActiveXs(recycler), (std::vector<float> {1000, 1005}));
}

TEST_F(Decoration, ARecyclerWithoutPrefabsOrWithAWrongIndexPlacesNothing)
{
    SceneryRecycler* recycler = MakeRecycler(0.0f);
    const int32_t before = recycler->props->get_Count();
    // Two prefabs make 0 and 1 the valid indices, so 2 is the first one past the end.
    EXPECT_EQ(recycler->Spawn(2, 0.0f), nullptr);
    EXPECT_EQ(recycler->Spawn(-1, 0.0f), nullptr);
    EXPECT_EQ(recycler->props->get_Count(), before);
    recycler->prefabs = managed::ArrayOf<RadirEngine::GameObject*>::New(0);
    // The jump empties the band, so the recycler has a reason to place a prop and only the empty
    // array keeps it from doing so.
    m_Runner->set_position({1000.0f, 0.0f, 0.0f});
    m_Frames->Frame();
    EXPECT_EQ(recycler->props->get_Count(), before);
}
// The starter's second reference must be set; a missing one is logged and the start goes on.
TEST_F(Decoration, AStarterWithoutItsCompanionIsLoggedAndStillEnables)
{
    for (bool withCompanion : {false, true})
    {
        auto* circle = NewComponent<Game::CircularMotion>("Circle");
        circle->set_enabled(false);
        auto* starter = NewComponent<Game::EnableOnStart>("Starter");
        starter->behaviour = circle;
        starter->companion = withCompanion ? circle : nullptr;
        // The log is opened before the frame that runs the starter, so it catches the message.
        BindingTests::LogEntries log;
        m_Frames->Frame();
        EXPECT_TRUE(circle->get_enabled());
        EXPECT_EQ(log.Contains("EnableOnStart: the scene reference 'companion' is missing."), !withCompanion);
    }
}

TEST_F(Decoration, SimpleMotionsDriftCircleAndStartTheirBehaviour)
{
    auto* drift = NewComponent<Game::ConstantDrift>("Drift");
    drift->velocity = {3.0f, 0.0f, -1.5f};
    auto* circle = NewComponent<Game::CircularMotion>("Circle");
    circle->radius = 2.0f;
    circle->frequency = 1.7f;
    circle->get_transform()->set_position({5.0f, 1.0f, 0.0f});
    auto* starter = NewComponent<Game::EnableOnStart>("Starter");
    starter->behaviour = circle;
    circle->set_enabled(false);
    // This frame lets the starter enable the circle, and the drift is measured from after it. The
    // next 30 frames make one second, so x moves by 0.1 a frame.
    m_Frames->Frame();
    EXPECT_TRUE(circle->get_enabled());
    Transform* moved = drift->get_transform();
    const RadirEngine::Vector3 start = moved->get_position();
    for (int i = 0; i < 30; ++i)
        m_Frames->Frame();
    const RadirEngine::Vector3 drifted = moved->get_position();
    EXPECT_NEAR(drifted.x - start.x, 3.0f, 1e-3f) << "one second of frames";
    EXPECT_NEAR(drifted.z - start.z, -1.5f, 1e-3f);
    // On a circle of the radius round where it started, in the x-z plane.
    const RadirEngine::Vector3 around
        = RadirEngine::Vector3::op_Subtraction(circle->get_transform()->get_position(), circle->startPosition);
    // The distance from the centre is the radius at every phase, so the check does not depend on
    // the frequency or the number of frames.
    EXPECT_NEAR(RadirEngine::Vector3::LengthOf(around), 2.0f, 1e-4f);
    EXPECT_EQ(around.y, 0.0f);
}
} // namespace DecorationCases
