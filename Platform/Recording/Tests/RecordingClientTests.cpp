/*
 * Each test drives the recorder through its static calls as a game would, then plays the device's
 * part with SetReadyForRecording and DeliverPending. Handlers append what they hear to locals of
 * the test body, so comparing the whole list checks order and count at once. Answers the device
 * gives later are checked on both sides of the pump: nothing before it, the result after it.
 */
#include "Platform/Recording/RecordingClient.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// The client's state is static and shared by the tests of a process, so it is reset on both sides
// of each test.
class RecordingClientTest : public testing::Test
{
protected:
    void SetUp() override { RecordingClient::Reset({}); }
    // Handlers capture locals by reference, and those are gone once the test body returns;
    // dropping the handlers here keeps a later test from calling them.
    void TearDown() override { RecordingClient::Reset({}); }
};

TEST_F(RecordingClientTest, RecordingStatesAndEvents)
{
    std::vector<std::string> events;
    RecordingClient::AddRecordingStarted([&] { events.emplace_back("started"); });
    RecordingClient::AddRecordingStopped([&] { events.emplace_back("stopped"); });

    RecordingClient::StartRecording();
    // A start while already recording raises no second event, which is why the list below holds a
    // single "started".
    RecordingClient::StartRecording();
    RecordingClient::PauseRecording();
    EXPECT_TRUE(RecordingClient::IsRecording());
    EXPECT_TRUE(RecordingClient::IsPaused());
    RecordingClient::ResumeRecording();
    EXPECT_FALSE(RecordingClient::IsPaused());
    // Paused again so that the stop comes from the paused state and has to clear both flags.
    RecordingClient::PauseRecording();
    RecordingClient::StopRecording();
    RecordingClient::StopRecording();
    EXPECT_FALSE(RecordingClient::IsRecording());
    EXPECT_FALSE(RecordingClient::IsPaused());
    EXPECT_EQ(events, (std::vector<std::string> {"started", "stopped"}));
}

TEST_F(RecordingClientTest, UnsupportedDeviceNeverRecords)
{
    RecordingClient::Reset({.recordingSupported = false});
    // Starts as true, so the false checked below can only have come from the handler.
    bool ready = true;
    RecordingClient::AddReadyForRecording([&](bool flag) { ready = flag; });
    RecordingClient::SetReadyForRecording(true);
    RecordingClient::StartRecording();
    EXPECT_FALSE(ready);
    EXPECT_FALSE(RecordingClient::IsRecording());
}

// Readiness goes to the subscribers when it changes; one who subscribes while it holds hears it
// on the next pump, unless it stopped holding before then.
TEST_F(RecordingClientTest, ReadinessIsToldOnChangeAndToLateSubscribersOnTheNextPump)
{
    std::vector<bool> first;
    std::vector<bool> late;
    std::vector<bool> tooLate;
    RecordingClient::AddReadyForRecording([&](bool flag) { first.push_back(flag); });
    RecordingClient::SetReadyForRecording(true);
    // Setting the same value again is no change, so the first subscriber hears one true.
    RecordingClient::SetReadyForRecording(true);
    EXPECT_EQ(first, std::vector<bool> {true});

    RecordingClient::AddReadyForRecording([&](bool flag) { late.push_back(flag); });
    EXPECT_TRUE(late.empty());
    RecordingClient::DeliverPending();
    // The second pump shows that the late subscriber is caught up once, not on every pump.
    RecordingClient::DeliverPending();
    EXPECT_EQ(late, std::vector<bool> {true});

    RecordingClient::AddReadyForRecording([&](bool flag) { tooLate.push_back(flag); });
    // At this point a true is still waiting for the newest subscriber. The change to false reaches
    // it at once, and the pump must then drop the waiting true.
    RecordingClient::SetReadyForRecording(false);
    RecordingClient::DeliverPending();
    EXPECT_EQ(tooLate, std::vector<bool> {false}) << "told the change, not the stale readiness";
    EXPECT_EQ(first, (std::vector<bool> {true, false}));
}

TEST_F(RecordingClientTest, PermissionIsAnsweredOnTheNextPumpOnly)
{
    std::vector<bool> answers;
    RecordingClient::AddFaceCamPermission([&](bool granted) { answers.push_back(granted); });
    RecordingClient::StartFaceCamSession();
    EXPECT_FALSE(RecordingClient::IsFaceCamSessionRunning()) << "the camera needs the permission first";

    RecordingClient::RequestFaceCamPermission();
    // Two requests before one pump give a single answer.
    RecordingClient::RequestFaceCamPermission();
    EXPECT_TRUE(answers.empty());
    RecordingClient::DeliverPending();
    EXPECT_EQ(answers, std::vector<bool> {true});
    RecordingClient::StartFaceCamSession();
    EXPECT_TRUE(RecordingClient::IsFaceCamSessionRunning());

    // The reset also drops the first handler; if it stayed, the refusal would be noted twice and
    // the list would hold three entries.
    RecordingClient::Reset({.grantPermission = false});
    RecordingClient::AddFaceCamPermission([&](bool granted) { answers.push_back(granted); });
    RecordingClient::RequestFaceCamPermission();
    RecordingClient::DeliverPending();
    EXPECT_EQ(answers, (std::vector<bool> {true, false}));
    EXPECT_FALSE(RecordingClient::IsFaceCamPermissionGranted());
}

TEST_F(RecordingClientTest, ThumbnailOnlyDuringARecordingAndHandlersMayUnsubscribe)
{
    int calls = 0;
    // Declared ahead of the handler, which captures it by reference: the real token is assigned
    // only after the lambda is made, but before a pump can call it.
    RecordingClient::Token token = 0;
    token = RecordingClient::AddThumbnailReady(
        [&](intptr_t texture)
        {
            EXPECT_EQ(texture, 7);
            ++calls;
            // Removing itself in the middle of a delivery must not upset the client's walk over
            // its handlers.
            RecordingClient::Remove(token);
        });
    RecordingClient::SetThumbnailTarget(7, 320, 240);
    RecordingClient::TakeThumbnail();
    // With nothing recording, the request is dropped rather than kept for later, so this pump has
    // no still to hand out.
    RecordingClient::DeliverPending();
    EXPECT_EQ(calls, 0);
    RecordingClient::StartRecording();
    RecordingClient::TakeThumbnail();
    // Two requests, yet calls ends at 1, since the handler is gone after its first call.
    RecordingClient::TakeThumbnail();
    RecordingClient::DeliverPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(RecordingClient::HandlerCount(), 0u);
}

TEST_F(RecordingClientTest, HubAndShareOnlyLog)
{
    RecordingClient::ShowHub();
    RecordingClient::ShowShareDialog();
    EXPECT_EQ(RecordingClient::Log(), (std::vector<std::string> {"show hub", "show share dialog"}));
}
} // namespace

// Metadata lands on the running recording and stays with it once stopped; the next recording
// starts bare. Playback needs a stopped recording; before any there is nothing to tag or play.
TEST_F(RecordingClientTest, MetadataAndPlaybackBelongToTheLastRecording)
{
    EXPECT_FALSE(RecordingClient::HasLastRecording());
    EXPECT_FALSE(RecordingClient::SetMetadata("level", 3.0));
    RecordingClient::PlayLastRecording();
    EXPECT_TRUE(RecordingClient::Log().empty());

    RecordingClient::StartRecording();
    EXPECT_TRUE(RecordingClient::SetMetadata("time", 7.58));
    RecordingClient::PlayLastRecording();
    EXPECT_TRUE(RecordingClient::Log().empty()) << "not while it records";
    RecordingClient::StopRecording();
    EXPECT_TRUE(RecordingClient::HasLastRecording());
    EXPECT_TRUE(RecordingClient::SetMetadata("level_name", "L0_1"));
    EXPECT_TRUE(RecordingClient::SetMetadata("world", 0.0));
    // Holds values set while recording and after the stop. Numbers are in shortest form: 7.58
    // gives "7.58" and 0.0 gives "0".
    const std::map<std::string, std::string> expected {{"level_name", "L0_1"}, {"time", "7.58"}, {"world", "0"}};
    EXPECT_EQ(RecordingClient::LastRecordingMetadata(), expected);
    RecordingClient::PlayLastRecording();
    // The single entry also shows that the two earlier play calls left no line.
    EXPECT_EQ(RecordingClient::Log(), std::vector<std::string> {"play last recording"});

    RecordingClient::StartRecording();
    EXPECT_TRUE(RecordingClient::LastRecordingMetadata().empty());
}
