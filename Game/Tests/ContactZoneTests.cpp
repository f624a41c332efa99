/*
 * Checks contact tracking, layer masks, zones and checkpoints. One fixture builds collision
 * reports by hand and passes them straight to the enter and exit handlers, which gives full
 * control over order and normals; the other places overlapping colliders and lets stepped frames
 * find them. Events are subscribed through listener handlers that write to a shared game log, so
 * the tests judge behaviour by counting log entries. A listener has to be added before the action
 * it should record.
 */
#include "Game/Play/Level/Checkpoint.h"
#include "Game/Play/Level/CheckpointTracker.h"
#include "Game/Play/Level/LayerRule.h"
#include "Game/Play/Level/ZoneFlagSensor.h"
#include "Game/Play/Level/ZoneFlags.h"
#include "Game/Play/Runner/ContactCounter.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/PlayLevel.h"

#include <algorithm>

namespace GameTests
{
// Collision reports made by hand, for tables of contacts the solver would need a crowd for.
class ContactReports : public PlayLevelTest
{
protected:
    // The sensor floats at y = 50 without gravity while the other objects sit at y = -50, so the
    // solver makes no contacts of its own and the hand-made reports decide the count.
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        Radir::GameObject& object = Object("Sensor", 0.0f, 50.0f);
        Body(object, 0.0f);
        m_Tracker = Script<Game::ContactTracker>(object);
        m_Tracker->add_ContactAdded(PlayListener::Handler<Game::ContactTracker::AddedHandler>("added", "OnContact", 3));
        m_Tracker->add_MixedContacts(PlayListener::Handler<Game::ContactTracker::Handler>("mixed", "OnEvent", 0));
        m_Tracker->add_ContactsLost(PlayListener::Handler<Game::ContactTracker::Handler>("lost", "OnEvent", 0));
        Frames(1);
    }

    // A still object with a collider far from the sensor, tagged.
    Radir::GameObject& Other(const char* tag)
    {
        // The running index spaces the boxes 3 units apart, more than their width of 1, so they
        // never touch each other: the third one lands at x = 6.
        Radir::GameObject& other = Object("Other", float(m_Others++) * 3.0f, -50.0f);
        SetTag(other, tag);
        Box(other, 1.0f, 1.0f, true);
        return other;
    }
    // Fills in just the collider and a single contact normal; other fields of the report keep
    // their defaults, so a handler under test can rely on nothing else.
    RadirEngine::Collision2D* Report(Radir::GameObject& other, RadirEngine::Vector2 normal)
    {
        auto* report = managed::New<RadirEngine::Collision2D>();
        report->m_Collider = Wrapper<RadirEngine::Collider2D>(*other.GetComponentByClass(BoxCollider2D::kClassID));
        report->m_Contacts = managed::ArrayOf<RadirEngine::ContactPoint2D>::New(1);
        (*report->m_Contacts)[0].m_Normal = normal;
        return report;
    }
    void Enter(Radir::GameObject& other, RadirEngine::Vector2 normal = {0.0f, 1.0f})
    {
        m_Tracker->OnCollisionEnter2D(Report(other, normal));
    }
    void Exit(Radir::GameObject& other) { m_Tracker->OnCollisionExit2D(Report(other, {})); }
    // Indexes the record array directly without checking it against the live count, so pass an
    // index below ContactCount() to get a current contact.
    RadirEngine::GameObject* Slot(int index) { return m_Tracker->records->Data()[index]->gameObject; }

    Game::ContactTracker* m_Tracker = nullptr;
    int m_Others = 0;
};

// A 17th contact would overrun the sixteen records: it is ignored, with no event, until a slot
// frees; a later report of it then counts as new.
TEST_F(ContactReports, ASeventeenthContactWaitsForAFreeSlot)
{
    std::vector<Radir::GameObject*> others;
    for (int i = 0; i < 17; ++i)
        others.push_back(&Other(kMode2Tag));
    for (Radir::GameObject* other : others)
        Enter(*other);
    EXPECT_EQ(m_Tracker->ContactCount(), 16);
    EXPECT_EQ(Logged("added"), 16);
    // Exit 3 frees one slot, but exit 16 matches no record, so the count goes from 16 to 15 and
    // not to 14.
    Exit(*others[3]);
    Exit(*others[16]);
    EXPECT_EQ(m_Tracker->ContactCount(), 15) << "the ignored contact's exit changes nothing";
    Enter(*others[16]);
    EXPECT_EQ(m_Tracker->ContactCount(), 16);
    EXPECT_EQ(Logged("added"), 17);
    // The loss event belongs to a count of zero, which is never reached here.
    EXPECT_EQ(Logged("lost"), 0);
}

// Removal does not keep order: the records a, b, c become c, b once a leaves, because the last
// record fills the gap.
TEST_F(ContactReports, ExitsSwapTheLastRecordInAndAnUntrackedExitAtZeroLosesAgain)
{
    Radir::GameObject& a = Other(kMode2Tag);
    Radir::GameObject& b = Other(kMode2Tag);
    Radir::GameObject& c = Other(kMode2Tag);
    Enter(a);
    Enter(b);
    Enter(c);
    // The repeated report overwrites the normal in b's existing record, which is still in slot 1
    // when it is read back below.
    Enter(b, {1.0f, 0.0f});
    EXPECT_EQ(Logged("added"), 3) << "a second report of a tracked object refreshes it";
    Exit(a);
    EXPECT_EQ(Slot(0), Wrapper<RadirEngine::GameObject>(c));
    EXPECT_EQ(Slot(1), Wrapper<RadirEngine::GameObject>(b));
    EXPECT_EQ(m_Tracker->records->Data()[1]->normal.x, 1.0f);
    Exit(b);
    Exit(c);
    EXPECT_EQ(Logged("lost"), 1);
    // The object a was removed earlier and the count is already 0, yet the event fires again: it
    // follows from the count being zero after an exit, not from a change to zero.
    Exit(a);
    EXPECT_EQ(Logged("lost"), 2) << "an exit of an untracked object at count 0";
}

TEST_F(ContactReports, MixedTagsAreReportedOncePerEnterReport)
{
    Radir::GameObject& a1 = Other(kMode2Tag);
    Radir::GameObject& a2 = Other(kMode2Tag);
    Radir::GameObject& b = Other(kMode1Tag);
    Enter(a1);
    Enter(a2);
    EXPECT_EQ(Logged("mixed"), 0);
    // Two tracked objects differ in tag from b, but the report raises one event, not one per pair.
    // The refresh of a1 raises the second, since repeated reports are checked too.
    Enter(b);
    Enter(a1);
    EXPECT_EQ(Logged("mixed"), 2);
}

TEST_F(ContactReports, TheCastNormalWinsTheLastNormal)
{
    Radir::GameObject& wall = Other(kMode2Tag);
    // With no contact and no cast hit the last normal is the zero vector, so callers can't assume
    // unit length.
    EXPECT_EQ(m_Tracker->LastNormal().x, 0.0f);
    EXPECT_EQ(m_Tracker->LastNormal().y, 0.0f);
    Enter(wall, {-1.0f, 0.0f});
    EXPECT_EQ(m_Tracker->LastNormal().x, -1.0f);
    // A floor right below the sensor: the next step's cast finds it.
    Block("Floor", kMode2Tag, 0.0f, 49.5f, 4.0f, 1.0f);
    // Mask and radius are set only now, so the wall's normal could be read first; both must be in
    // place before the step that casts.
    m_Tracker->castMask.m_Mask = 1 << kGroundLayer;
    m_Tracker->castRadius = 0.1f;
    Frames(1);
    EXPECT_NEAR(m_Tracker->LastNormal().y, 1.0f, 1e-4f);
    EXPECT_EQ(m_Tracker->LastTag()->ToUTF8(), kMode2Tag);
}

TEST_F(ContactReports, TheCounterReportsLeftOnceAfterThreeSilentSteps)
{
    Radir::GameObject& object = Object("Counter", 10.0f, 50.0f);
    Body(object, 0.0f);
    auto* counter = Script<Game::ContactCounter>(object);
    counter->layerMask.m_Mask = 1 << kGroundLayer;
    counter->add_Left(PlayListener::Handler<Game::ContactCounter::Handler>("left", "OnEvent", 0));
    Frames(1);
    Radir::GameObject& floor = Other(kMode2Tag);
    // The counter's mask admits the ground layer alone, so the layer must be set before the report
    // is made.
    floor.SetLayer(kGroundLayer);
    counter->OnCollisionEnter2D(Report(floor, {0.0f, 1.0f}));
    EXPECT_TRUE(counter->HasContact());
    // No further reports arrive from here on. Three frames are still too few and six are enough,
    // and the single log entry shows that the event does not repeat while contact stays lost.
    Frames(3);
    EXPECT_EQ(Logged("left"), 0);
    Frames(3);
    EXPECT_EQ(Logged("left"), 1);
    EXPECT_FALSE(counter->HasContact());
    // No frame runs after this report, so the handler itself must clear the airborne flag.
    counter->OnCollisionEnter2D(Report(floor, {0.0f, 1.0f}));
    EXPECT_FALSE(counter->airborne);
}

TEST(LayerRules, LayersWrapAtThirtyTwo)
{
    struct Case
    {
        int32_t mask;
        int32_t layer;
        bool inside;
    };
    // The layer is taken modulo 32: 33 becomes 1 and matches the mask 1 << 1, 32 becomes 0 and
    // doesn't, and 200 becomes 8, which the all-ones mask contains. Bit 31 is built from an
    // unsigned 1 to avoid a signed overflow.
    const Case cases[] = {{1 << 1, 1, true}, {1 << 1, 33, true}, {1 << 1, 32, false}, {1, 32, true},
        {int32_t(1u << 31), 31, true}, {int32_t(1u << 31), 63, true}, {0, 0, false}, {-1, 200, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::LayerRule::IsInLayerMask(c.mask, c.layer), c.inside) << c.mask << " " << c.layer;
}

// Zones are 4 by 4 boxes centred at y = 5, the height at which the tests place their runners.
class Zones : public PlayLevelTest
{
protected:
    Radir::GameObject& Zone(int flags, float x)
    {
        Radir::GameObject& zone = Object("Zone", x, 5.0f);
        zone.SetLayer(kZoneLayer);
        Box(zone, 4.0f, 4.0f, true);
        // Flags of 0 mean that no flags script is attached at all, which gives a bare collider on
        // the zone layer.
        if (flags != 0)
            Script<Game::ZoneFlags>(zone)->flags = flags;
        return zone;
    }
};

TEST_F(Zones, OverlappingZonesCombineTheirFlagsAndTheRunnerFollowsThem)
{
    // The three boxes span x from -2 to 2, -1.5 to 2.5 and -2.5 to 1.5, so a runner at 0 is inside
    // all of them and the flags combine as 1 | 2 = 3.
    Zone(1, 0.0f);
    Zone(2, 0.5f);
    Zone(0, -0.5f); // a zone collider without flags adds nothing
    Runner runner = MakeRunner(0.0f, 5.0f);
    runner.zones->add_FlagsChanged(PlayListener::Handler<Game::ZoneFlagSensor::FlagsHandler>("flags", "OnInt", 1));
    Frames(3);
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"flags:3"})) << "reported once per change";
    EXPECT_TRUE(runner.runSpeed->get_FreezeAcceleration());
    EXPECT_TRUE(runner.runSpeed->get_NoDamping());
    EXPECT_EQ(runner.body->GetGravityScale(), 1.0f);
    // Calling the handler directly skips the sensor. Each call replaces the whole state: 4 turns
    // gravity off and also ends the freeze set by 3, and 0 brings gravity back.
    runner.controller->OnFlagsChanged(4);
    EXPECT_EQ(runner.body->GetGravityScale(), 0.0f);
    EXPECT_FALSE(runner.runSpeed->get_FreezeAcceleration());
    runner.controller->OnFlagsChanged(0);
    EXPECT_EQ(runner.body->GetGravityScale(), 1.0f);
}

TEST_F(Zones, ACheckpointOfTheRunnersLayerBecomesCurrent)
{
    Script<Game::CheckpointTracker>(Object("Checkpoints", 0.0f, 0.0f));
    Radir::GameObject& passed = Object("Passed", 0.0f, 5.0f);
    Box(passed, 2.0f, 2.0f, true);
    auto* checkpoint = Script<Game::Checkpoint>(passed);
    checkpoint->layerMask.m_Mask = 1 << kRunnerLayer;
    checkpoint->colourMode = 1;
    Radir::GameObject& other = Object("Other layer", 10.0f, 5.0f);
    Box(other, 2.0f, 2.0f, true);
    auto* elsewhere = Script<Game::Checkpoint>(other);
    // This checkpoint has a runner on it as well, but its mask names another layer, so it must not
    // replace the expected one as current.
    elsewhere->layerMask.m_Mask = 1 << kZoneLayer;
    MakeRunner(0.0f, 5.0f);
    Runner far = MakeRunner(10.0f, 5.0f);
    far.gameObject->SetName("Far runner");
    Frames(2);
    EXPECT_EQ(Game::CheckpointTracker::get_Instance()->get_Current(), checkpoint);
}
} // namespace GameTests
