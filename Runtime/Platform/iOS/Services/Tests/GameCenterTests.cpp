/*
 * Tests the Game Center script platform against a local GameService, from the script calls down to
 * the callbacks scripts receive. The fixture connects the service, and its helpers advance time by
 * hand: Settle runs the service's completions and the main-thread queue, EndFrame delivers one
 * queued callback. Listeners write what they hear into gHeard, so a test can check the text, the
 * order and the moment of each answer. Many expectations sit between Settle and EndFrame on
 * purpose, to tell an answer that is queued from one given during the call.
 */
#include "Platform/AppKit/MainQueue.h"
#include "Platform/GameService/GameService.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Image/Decoders/PngEncoder.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterAchievements.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterBindings.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterCallbacks.h"
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterState.h"
#include "Runtime/Platform/iOS/Services/Tests/PlatformServicesTestEnvironment.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "ScriptApi/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Named, so that its using-declarations stay out of the other sources of a unity batch.
namespace GameCenterCases
{
using RadirEngine::SocialPlatforms::SocialArrayCallback;
using RadirEngine::SocialPlatforms::SocialBoolCallback;
using RadirEngine::SocialPlatforms::SocialScore;
using RadirEngine::SocialPlatforms::SocialUserProfile;
using RadirEngine::SocialPlatforms::GameCenter::GameCenterPlatform;
using RadirEngine::SocialPlatforms::GameCenter::GcScoreData;

// What the scripts' callbacks heard, in order.
std::vector<std::string> gHeard;
// The array of the last HearArray call, for tests that look at its elements and not just at its
// length.
managed::Array* gLastArray = nullptr;

void HearBool(managed::Object*, bool success)
{
    gHeard.push_back(success ? "true" : "false");
}

// Records only the length in the log. A null array is written as "array 0" and so looks like an
// empty one there.
void HearArray(managed::Object*, managed::Array* results)
{
    gLastArray = results;
    gHeard.push_back("array " + std::to_string(results != nullptr ? results->GetLength() : 0));
}

// The listeners are plain functions with a null target, so what they hear has to go into the
// globals above.
SocialBoolCallback* BoolListener()
{
    return SocialBoolCallback::New(&HearBool, nullptr);
}

SocialArrayCallback* ArrayListener()
{
    return SocialArrayCallback::New(&HearArray, nullptr);
}

// Writes a picture of one uniform colour and returns the path, so that the call can stand inside a
// player's initializer. Tests recognise a photo by its size alone, which is why sizes differ from
// the placeholder's 76.
std::string WritePng(const std::string& path, int width, int height)
{
    // Four bytes per pixel: an 8 x 6 picture takes 192 bytes, with rows of 32.
    std::vector<uint8_t> pixels(size_t(width * height * 4), 0x80);
    dynamic_array<uint8_t> bytes;
    EXPECT_TRUE(EncodeImageToPNG(ImageReference(width, height, width * 4, kTexFormatRGBA32, pixels.data()), bytes));
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

// Gives each test its own service and a signed-out local player "Me" with a photo of 8 x 6. The
// queue, the progress cache and the script statics are shared by the whole process, so they are
// reset around each test.
class GameCenter : public testing::Test
{
protected:
    void SetUp() override
    {
        // Named after the running test, so the files of two tests do not mix.
        m_Folder = PlatformServicesTests::TestFolder() + "/service-"
            + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(m_Folder);
        m_Service = std::make_unique<GameService>(m_Folder);
        GamePlayer local {"G:1", "Me", WritePng(m_Folder + "/me.png", 8, 6), false};
        m_Service->SetLocalPlayer(local, false);
        // The bindings receive a plain pointer while the fixture stays the owner, so TearDown has
        // to take it back before m_Service is destroyed.
        SetGameCenterService(m_Service.get());
        InstallPlatformServiceLoopSteps();
        // Leftovers of an earlier test would be delivered at this test's first frame end, or make
        // its first progress report look outdated.
        ClearGameCenterCallbackQueue();
        ClearAchievementProgressCache();
        gHeard.clear();
        gLastArray = nullptr;
        managed::Exception* exception = nullptr;
        managed::ClassOf<GameCenterPlatform>()->RunStaticConstructor(&exception);
        // Called directly as well, so the statics are set up again for every test, even if the
        // class counts as constructed after the first.
        GameCenterPlatform::StaticConstruct();
    }

    void TearDown() override
    {
        // Lets running work finish while the service is still connected; only then are the
        // pointer, the photo and the queue cleared.
        Settle();
        SetGameCenterService(nullptr);
        SetLocalPlayerImage(nullptr);
        ClearGameCenterCallbackQueue();
    }

    // The service's completions run, then the main queue as the frame's main-thread step does.
    void Settle()
    {
        // A step on the main thread can start new service work, such as loading a photo after
        // sign-in, so one pass is not enough. Eight leave room for such chains and keep the loop
        // finite.
        for (int pass = 0; pass < 8; ++pass)
        {
            m_Service->WaitUntilIdle();
            GetPlayerLoopServices().runMainThreadCallQueue();
        }
    }

    // One frame's end.
    static void EndFrame() { GetPlayerLoopServices().deliverOneQueuedServiceCallback(); }

    // Brings a test to the signed-in state and empties the log again, so later expectations start
    // from nothing. A failed ASSERT leaves only this helper, not the test that called it.
    void SignIn()
    {
        GameCenterPlatform::Authenticate(GameCenterPlatform::get_localUser(), BoolListener());
        Settle();
        EndFrame();
        ASSERT_EQ(gHeard, std::vector<std::string> {"true"});
        gHeard.clear();
    }

    std::string m_Folder;
    std::unique_ptr<GameService> m_Service;
};

TEST_F(GameCenter, SignInAnswersThroughTheQueueAfterThePhotoThenAtOnce)
{
    GameCenterPlatform::Authenticate(GameCenterPlatform::get_localUser(), BoolListener());
    // No frame has ended yet, so the log must still be empty although the service has finished its
    // part.
    Settle();
    EXPECT_TRUE(gHeard.empty()) << "queued, not called from the completion";
    ASSERT_EQ(GetQueuedGameCenterCallbackCount(), 1u);
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"true"});
    auto* user = GameCenterPlatform::get_localUser();
    EXPECT_TRUE(user->get_authenticated());
    EXPECT_EQ(user->get_userName()->ToUTF8(), "Me");
    EXPECT_EQ(user->get_id()->ToUTF8(), "G:1");
    // me.png is 8 pixels wide, a placeholder 76.
    EXPECT_EQ(user->get_image()->get_width(), 8) << "the photo, not the placeholder";

    gHeard.clear();
    GameCenterPlatform::Authenticate(user, BoolListener());
    // Neither Settle nor EndFrame comes between the call and this check, so the answer can only
    // have come during the call.
    EXPECT_EQ(gHeard, std::vector<std::string> {"true"}) << "already signed in: answered within the call";
}

// The photo's image reaches the device: a texture only filled would draw nothing.
TEST_F(GameCenter, ThePlayersPhotoIsUploadedToTheDevice)
{
    // Notes the size of each texture upload as text, for example "8x6", and does nothing else with
    // it.
    struct PhotoDevice : RecordingGfxDevice
    {
        PhotoDevice()
            : RecordingGfxDevice(8)
        {
        }
        void UploadTexture2D(
            int32_t, int, const uint8_t*, size_t, int width, int height, int, int, uint32_t, int) override
        {
            uploads.push_back(std::to_string(width) + "x" + std::to_string(height));
        }
        std::vector<std::string> uploads;
    } device;
    const GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().npotSupport = 2; // the photo keeps its 8 x 6 pixels on the device
    // Both device pointers lead to a local object, so they are cleared again before it goes out of
    // scope. This happens even if SignIn fails, since its ASSERT returns to this point.
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    SignIn();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    GetGraphicsCaps() = saved;
    // Searches the list instead of comparing it whole, because other textures may be uploaded
    // during sign-in too.
    EXPECT_NE(std::find(device.uploads.begin(), device.uploads.end(), "8x6"), device.uploads.end())
        << ::testing::PrintToString(device.uploads);
}

TEST_F(GameCenter, SignInThroughTheServicesViewAnswersOnlyAfterTheViewAndThePhoto)
{
    m_Service->SetSignInNeedsView(true);
    GameCenterPlatform::Authenticate(GameCenterPlatform::get_localUser(), BoolListener());
    // Settling brings the service as far as it gets without the player; what remains waits for
    // DismissView.
    Settle();
    EXPECT_EQ(m_Service->GetShownView().viewState, 2) << "the sign-in view is up";
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u) << "nothing answered while it is";
    m_Service->DismissView();
    Settle();
    // The answer appears only now, after the view is gone and a second Settle has brought the
    // photo.
    ASSERT_EQ(GetQueuedGameCenterCallbackCount(), 1u);
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"true"});
    EXPECT_EQ(GameCenterPlatform::get_localUser()->get_image()->get_width(), 8);
}

TEST_F(GameCenter, PopulatingBeforeAnyLocalUserCreatesIt)
{
    // Removes the user so that the wrapper meets a missing one, which no get_localUser call has
    // created yet.
    GameCenterPlatform::m_LocalUser = nullptr;
    GameCenterPlatform::AuthenticateCallbackWrapper(0);
    ASSERT_NE(GameCenterPlatform::m_LocalUser, nullptr);
    EXPECT_FALSE(GameCenterPlatform::m_LocalUser->get_authenticated());
    EXPECT_EQ(GameCenterPlatform::m_LocalUser->get_image()->get_width(), 76) << "a placeholder before sign-in";
}

TEST_F(GameCenter, TwoQueuedAnswersArriveAtTwoFrameEndsInOrder)
{
    SignIn();
    // The callbacks are placed in the statics by hand and the answers queued by method name, so no
    // service request takes part and the order is exactly the one written here.
    GameCenterPlatform::s_ProgressCallback = BoolListener();
    GameCenterPlatform::s_ScoreCallback = SocialBoolCallback::New(
        [](managed::Object*, bool success) { gHeard.push_back(success ? "score true" : "score false"); }, nullptr);
    QueueGameCenterCallback("ProgressCallbackWrapper", 1);
    // The number becomes the listener's bool: 1 is heard as true, 0 as false.
    QueueGameCenterCallback("ScoreCallbackWrapper", 0);
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"true"});
    EndFrame();
    EXPECT_EQ(gHeard, (std::vector<std::string> {"true", "score false"}));
    // A frame end with an empty queue delivers nothing, so the log stays at two entries.
    EndFrame();
    EXPECT_EQ(gHeard.size(), 2u);
}

TEST_F(GameCenter, UsersArriveRecordByRecordThenPhotosThenTheQueuedFinish)
{
    const std::string photo = WritePng(m_Folder + "/p.png", 4, 3);
    m_Service->AddPlayer(GamePlayer {"G:2", "Ann", photo, true});
    m_Service->AddPlayer(GamePlayer {"G:3", "Bob", "", false});
    m_Service->AddPlayer(GamePlayer {"G:4", "Cy", photo, false});
    SignIn();
    auto* ids = managed::ArrayOf<managed::String*>::New(4);
    // Four ids are asked for but "nobody" belongs to no player, so three users arrive, in the
    // order of the ids.
    const char* wanted[] = {"G:2", "G:3", "nobody", "G:4"};
    for (int i = 0; i < 4; ++i)
        ids->Data()[i] = managed::String::NewFromUTF8(wanted[i]);
    GameCenterPlatform::LoadUsers(ids, ArrayListener());

    // One single pass instead of Settle, to stop between the arrival of the records and that of
    // the photos.
    m_Service->WaitUntilIdle();
    GetPlayerLoopServices().runMainThreadCallQueue();
    // "ClearUsers" 3 and "SetUser" 0, 1, 2 ran at once, each with a placeholder.
    ASSERT_EQ(GameCenterPlatform::s_users->GetLength(), 3u);
    const char* names[] = {"Ann", "Bob", "Cy"};
    for (uint32_t i = 0; i < 3; ++i)
    {
        SocialUserProfile* user = GameCenterPlatform::s_users->Data()[i];
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->get_userName()->ToUTF8(), names[i]);
        EXPECT_EQ(user->get_image()->get_width(), 76);
    }
    // Ann was added as a friend and Bob was not, so the flag must travel with each record.
    EXPECT_TRUE(GameCenterPlatform::s_users->Data()[0]->get_isFriend());
    EXPECT_FALSE(GameCenterPlatform::s_users->Data()[1]->get_isFriend());
    // The finish must wait for the photos, so nothing may be queued yet.
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u);

    Settle();
    EXPECT_EQ(GameCenterPlatform::s_users->Data()[0]->get_image()->get_width(), 4);
    EXPECT_EQ(GameCenterPlatform::s_users->Data()[1]->get_image()->get_width(), 76) << "no photo: a placeholder";
    // Cy's photo is 4 x 3. Index 2 also shows that the missing id left no gap in the array.
    EXPECT_EQ(GameCenterPlatform::s_users->Data()[2]->get_image()->get_height(), 3);
    ASSERT_EQ(GetQueuedGameCenterCallbackCount(), 1u) << "one finish after the third photo";
    EXPECT_TRUE(gHeard.empty());
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"array 3"});
}

TEST_F(GameCenter, UserLoadsWithNothingToAskFinishThroughTheQueue)
{
    SignIn();
    GameCenterPlatform::LoadUsers(managed::ArrayOf<managed::String*>::New(0), ArrayListener());
    // The check comes right after the call, so the finish is queued by the call itself and waits
    // for no service answer.
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 1u) << "empty list: no ClearUsers, the finish is queued";
    EndFrame();
    SetGameCenterService(nullptr);
    auto* ids = managed::ArrayOf<managed::String*>::New(1);
    ids->Data()[0] = managed::String::NewFromUTF8("G:9");
    // Calls the internal function directly with a callback set by hand, so the case without a
    // service is reached without the steps LoadUsers takes before it.
    GameCenterPlatform::s_UsersCallback = ArrayListener();
    GameCenterPlatform::Internal_LoadUsers(ids);
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 1u) << "no service: finished, never left waiting";
    EndFrame();
    EXPECT_EQ(gHeard, (std::vector<std::string> {"array 0", "array 0"}));
}

TEST_F(GameCenter, FailedFriendsLoadAnswersFalse)
{
    // The one player marked as a friend, which gives the list of length 1 expected below.
    m_Service->AddPlayer(GamePlayer {"G:2", "Ann", "", true});
    SignIn();
    GameCenterPlatform::LoadFriends(GameCenterPlatform::get_localUser(), BoolListener());
    Settle();
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"true"});
    EXPECT_EQ(GameCenterPlatform::get_localUser()->get_friends()->GetLength(), 1u);

    gHeard.clear();
    // The same request with a failing service: the callback must still come, with false, instead
    // of staying out.
    m_Service->SetFailing(true);
    GameCenterPlatform::LoadFriends(GameCenterPlatform::get_localUser(), BoolListener());
    Settle();
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"false"});
}

TEST_F(GameCenter, ProgressReportsNotAboveTheCachedProgressAreSkipped)
{
    SignIn();
    auto* id = managed::String::NewFromUTF8("first-win");
    struct Step
    {
        double progress;
        const char* answer;
    };
    // Each answer depends on the progress cached so far. 50 is accepted and cached, 40 and a
    // second 50 are not above it and are refused, 100 is accepted, and a second 100 is refused
    // again.
    const Step steps[] = {{50.0, "true"}, {40.0, "false"}, {50.0, "false"}, {100.0, "true"}, {100.0, "false"}};
    for (const Step& step : steps)
    {
        gHeard.clear();
        GameCenterPlatform::ReportProgress(id, step.progress, BoolListener());
        Settle();
        EndFrame();
        EXPECT_EQ(gHeard, std::vector<std::string> {step.answer}) << step.progress;
    }
    // With 100 still cached, a report of 10 would be skipped as outdated and the failing service
    // never asked. An empty cache makes the report load the achievements first, and that load
    // fails.
    ClearAchievementProgressCache();
    m_Service->SetFailing(true);
    gHeard.clear();
    GameCenterPlatform::ReportProgress(id, 10.0, BoolListener());
    Settle();
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"false"}) << "a failed load before the report still answers";
}

// The system log lists each loaded achievement with its date as the system describes a date.
TEST_F(GameCenter, LoadedAchievementsAreLoggedWithTheirDatesDescription)
{
    EXPECT_EQ(DateDescription(0), "1970-01-01 00:00:00 +0000");
    // 1456835405 seconds are 16861 whole days, up to 2016-03-01, and 45005 seconds more, which is
    // 12:30:05. The date lies just behind a leap day, so it also checks that February 29 is
    // counted.
    EXPECT_EQ(DateDescription(1456835405), "2016-03-01 12:30:05 +0000");
    SignIn();
    GameCenterPlatform::ReportProgress(managed::String::NewFromUTF8("first-win"), 100.0, BoolListener());
    Settle();
    EndFrame();
    // Capturing starts after the report is done, so only the output of the load is examined.
    testing::internal::CaptureStderr();
    GameCenterPlatform::LoadAchievements(ArrayListener());
    Settle();
    EndFrame();
    const std::string log = testing::internal::GetCapturedStderr();
    // The achievement is dated when the test runs, so the pattern fixes the form of the date and
    // not its digits.
    EXPECT_TRUE(testing::internal::RE::PartialMatch(log,
        testing::internal::RE(
            "Nr 0: first-win - 1 - [0-9]+-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] \\+0000\n")))
        << log;
}

TEST_F(GameCenter, ScoresBeforeSignInFailAtOnceAndLargeScoresKeepTheirValue)
{
    GameCenterPlatform::ReportScore(5, managed::String::NewFromUTF8("board"), BoolListener());
    EXPECT_EQ(gHeard, std::vector<std::string> {"false"}) << "during the call";
    // Settling after the answer shows that nothing else follows it, neither from the service nor
    // in the queue.
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0u) << "the native report was never reached";

    gHeard.clear();
    SignIn();
    // Larger than 2147483647, the most a signed 32-bit number holds, so the value survives only if
    // it is passed in 64 bits all the way.
    GameCenterPlatform::ReportScore(3000000000ll, managed::String::NewFromUTF8("board"), BoolListener());
    Settle();
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"true"});
    gHeard.clear();
    GameCenterPlatform::LoadScores(managed::String::NewFromUTF8("board"), ArrayListener());
    Settle();
    // Heard after Settle without a frame end: loaded scores are answered directly and not through
    // the queue.
    ASSERT_EQ(gHeard, std::vector<std::string> {"array 1"});
    auto* score = static_cast<managed::ArrayOf<SocialScore*>*>(gLastArray)->Data()[0];
    EXPECT_EQ(score->get_value(), 3000000000ll);
    EXPECT_EQ(score->get_rank(), 1);

    GcScoreData record {};
    // Only the top bit of the low half is set. Read as a signed number it would turn the score
    // into -2147483648.
    record.valueLow = 0x80000000u;
    EXPECT_EQ(record.Convert()->get_value(), 2147483648ll) << "the low half is unsigned";
}

TEST_F(GameCenter, LeaderboardQueriesFillTheLeaderboardThenAnswer)
{
    SignIn();
    m_Service->SetLeaderboardTitle("board", "Best runs");
    // Three scores by the same player, with the best one first, so neither the latest nor the last
    // in order can pass for the best.
    for (int64_t value : {30, 10, 20})
    {
        GameCenterPlatform::ReportScore(value, managed::String::NewFromUTF8("board"), BoolListener());
        Settle();
        EndFrame();
    }
    gHeard.clear();
    auto* board = GameCenterPlatform::CreateLeaderboard();
    board->set_id(managed::String::NewFromUTF8("board"));
    GameCenterPlatform::LoadLeaderboardScores(board, BoolListener());
    // Checked before anything is settled, so the board must count as loading from the call on.
    EXPECT_TRUE(GameCenterPlatform::IsLeaderboardLoading(board));
    Settle();
    // The board is filled and no longer loading before the callback is delivered; a script that
    // polls sees the scores one step earlier than one that waits for the answer.
    EXPECT_FALSE(GameCenterPlatform::IsLeaderboardLoading(board));
    EXPECT_TRUE(gHeard.empty()) << "the answer is queued";
    ASSERT_EQ(board->get_scores()->GetLength(), 1u) << "each player's best score";
    EXPECT_EQ(board->get_scores()->Data()[0]->get_value(), 30);
    EXPECT_EQ(board->get_localUserScore()->get_rank(), 1);
    EXPECT_EQ(board->get_maxRange(), 1u);
    EXPECT_EQ(board->get_title()->ToUTF8(), "Best runs");
    EndFrame();
    EXPECT_EQ(gHeard, std::vector<std::string> {"true"});

    GameCenterPlatform::ShowSpecificLeaderboardUI(managed::String::NewFromUTF8("board"), 1);
    // A copy, so the three checks below look at the same moment.
    const GameService::ShownView view = m_Service->GetShownView();
    EXPECT_EQ(view.viewState, 0);
    EXPECT_EQ(view.leaderboardID, "board");
    EXPECT_EQ(view.timeScope, 1);
    GameCenterPlatform::ShowAchievementsUI();
    // The second view replaces the first without a dismissal in between. After DismissView the
    // state is -1, which stands for no view.
    EXPECT_EQ(m_Service->GetShownView().viewState, 1);
    m_Service->DismissView();
    EXPECT_EQ(m_Service->GetShownView().viewState, -1);
}
} // namespace GameCenterCases
