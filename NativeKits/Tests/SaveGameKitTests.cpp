/*
 * Drives saved games from the manager through a real game service and checks what is loaded, what
 * the scripts are told and what is logged. SignIn must come first where the service has to accept
 * a player's games. Answers are read after Settle, or after WaitUntilIdle where the worker alone
 * completes the call.
 */
#include "NativeKits/QVGameCenter.h"
#include "NativeKits/QVSaveGameManager.h"
#include "NativeKits/Tests/KitTestFixture.h"

#include <condition_variable>
#include <mutex>

using KitTests::KitFixture;

namespace
{
class SaveGameKit : public KitFixture
{
protected:
    void SignIn()
    {
        StartService();
        QVGameCenter center;
        // Signing in finishes in here; the messages it causes are then dropped so that the tests
        // count their own.
        Settle();
        TakeSent();
    }
};

// Holds the service's worker inside a completion until released.
struct WorkerGate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate makes the order of the calls irrelevant: if Open came first, the wait
        // returns at once.
        changed.wait(lock, [this] { return open; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
};
} // namespace

TEST_F(SaveGameKit, OfTwoGamesOfOneNameTheStrictlyNewerWinsAndReplacesBoth)
{
    // Three games share the name, dated 200, 300 and 300. The first 300 beats 200, and the second
    // 300 is not strictly newer, so "newer" stays. The game dated 900 has another name and must
    // not take part.
    SignIn();
    service->AddSavedGame(GameSavedGame {0, "slot", "Phone", 200}, "older");
    service->AddSavedGame(GameSavedGame {0, "slot", "Tablet", 300}, "newer");
    service->AddSavedGame(GameSavedGame {0, "slot", "Laptop", 300}, "same date, later in the list");
    service->AddSavedGame(GameSavedGame {0, "other", "Phone", 900}, "another name");
    std::optional<std::string> loaded;
    bool answered = false;
    QVSaveGameManager manager;
    EXPECT_TRUE(manager.loadSavedGameWithName("slot",
        QVSaveGameManager::LoadHandler(
            [&](std::optional<std::string> data, std::optional<KitError> error)
            {
                loaded = data;
                answered = !error.has_value();
            })));
    Settle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(loaded, std::optional<std::string>("newer"));

    std::vector<GameSavedGame> games;
    service->FetchSavedGames([&](std::vector<GameSavedGame> all, GameServiceError) { games = std::move(all); });
    service->WaitUntilIdle();
    // The three games named "slot" have become one, which with "other" makes two.
    ASSERT_EQ(games.size(), 2u);
    // The order of the fetched list is not relied on.
    const GameSavedGame& resolved = games[0].name == "slot" ? games[0] : games[1];
    std::string data;
    service->LoadSavedGameData(resolved, [&](std::string bytes, GameServiceError) { data = std::move(bytes); });
    service->WaitUntilIdle();
    EXPECT_EQ(data, "newer");
}

TEST_F(SaveGameKit, ASecondLoadWhileOneRunsIsAnsweredEmptyAtOnce)
{
    SignIn();
    service->AddSavedGame(GameSavedGame {0, "slot", "Phone", 200}, "progress");
    QVSaveGameManager manager;
    WorkerGate gate;
    // The worker blocks in this completion, so the load asked for next cannot finish before the
    // gate opens.
    service->LoadFriends([&](std::vector<GamePlayer>, GameServiceError) { gate.Wait(); });
    manager.loadSavedGameWithName("slot");
    EXPECT_TRUE(manager.loadingData());
    manager.loadSavedGameWithName("slot");
    // The first load is still held, so the one message here answers the second.
    auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].object, "QViOSRadirKit.SaveGameManager");
    EXPECT_EQ(sent[0].method, "LoadSavedGameHandler");
    EXPECT_EQ(sent[0].text, "");
    // The gate must open before Settle, which waits for the worker and would otherwise never
    // return.
    gate.Open();
    Settle();
    sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "cHJvZ3Jlc3M="); // base64 -w0 of "progress"
    EXPECT_FALSE(manager.loadingData());
}

TEST_F(SaveGameKit, MissingEmptyAndUnstartableLoadsAnswerTheEmptyText)
{
    SignIn();
    service->AddSavedGame(GameSavedGame {0, "empty", "Phone", 200}, "");
    // The loads run one after another, each settled before the next, so none is turned away
    // because another is running. Their messages pile up in the queue and are counted together at
    // the end.
    QVSaveGameManager manager;
    manager.loadSavedGameWithName("missing");
    Settle();
    manager.loadSavedGameWithName("empty");
    Settle();
    SetNativeKitHost(NativeKitHost {}); // no service: nothing to start
    manager.loadSavedGameWithName("empty");
    EXPECT_FALSE(manager.loadingData());
    const auto sent = TakeSent();
    ASSERT_EQ(sent.size(), 3u);
    for (const auto& message : sent)
        EXPECT_EQ(message.text, "");
}

TEST_F(SaveGameKit, ASaveLogsItsOutcome)
{
    StartService(); // nobody signed in: the service refuses the save
    QVSaveGameManager manager;
    testing::internal::CaptureStderr();
    manager.saveGame("bytes", "slot");
    // The outcome is logged when the service completes the save, so the capture is read after the
    // worker is idle.
    service->WaitUntilIdle();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Game could not be saved: No player is signed in to the game service.\n");

    // From here a player is signed in, and the same call succeeds.
    QVGameCenter center;
    Settle();
    testing::internal::CaptureStderr();
    manager.saveGame("bytes", "slot");
    service->WaitUntilIdle();
    log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Game has been saved.\n");
}
