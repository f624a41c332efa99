#include "Classes/Tests/GameRunChecks.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleSettingsScene.h"

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <sys/wait.h>

// The whole game from a fresh save, played by the three shipped touch scripts one after another on
// one save, each a program run of its own, as a player who quits and starts the game again. Two
// such plays run side by side on saves of their own; the second only has to give the same bytes.
namespace
{
constexpr const char* kScripts[] = {"game-1-first-start", "game-2-first-world", "game-3-second-world"};

struct Play
{
    std::string folder;
    std::string outputs[3];
    int status[3] = {-1, -1, -1};

    std::string Saves() const { return folder + "/saves"; }
    std::string Shots(int script) const { return folder + "/shots-" + std::to_string(script); }
    std::string Wav(int script) const { return folder + "/mix-" + std::to_string(script) + ".wav"; }
    std::string Frame(int script, int frame) const
    {
        char file[32];
        std::snprintf(file, sizeof(file), "/frame-%06d.png", frame);
        return Shots(script) + file;
    }
};

// One field of a run's closing play summary, "-" when missing.
std::string Field(const std::string& output, const std::string& name)
{
    const std::regex field("RadirPlayer: play: .*\\b" + name + " ([^,\\n]+)");
    std::smatch match;
    return std::regex_search(output, match, field) ? std::string(match[1]) : std::string("-");
}

// Where the save holds a float that prints as `value` to three decimals (as the summary prints
// it), from `from` on; npos when nowhere.
size_t FloatAt(const std::string& bytes, float value, size_t from = 0)
{
    for (size_t at = from; at + 4 <= bytes.size(); ++at)
    {
        float stored = 0.0f;
        std::memcpy(&stored, bytes.data() + at, 4);
        if (std::fabs(stored - value) < 0.0005f)
            return at;
    }
    return std::string::npos;
}

// The level record whose best time is at `best` in the saved progress: "completed" when it is, and
// the goals held. A record is written as its goals array's reference (0x09, id), its progress
// and best time (floats) and its completed flag; the array as 0x0F, id, length, 0x01 (booleans)
// and a byte per goal.
std::string SavedRecord(const std::string& bytes, size_t best)
{
    if (best < 9 || best + 4 >= bytes.size() || bytes[best - 9] != '\x09')
        return "no record layout";
    std::string text = bytes[best + 4] == '\x01' ? "completed goals " : "not completed goals ";
    const std::string array = std::string("\x0F") + bytes.substr(best - 8, 4);
    const size_t at = bytes.find(array, best);
    if (at == std::string::npos || at + 10 > bytes.size() || bytes[at + 9] != '\x01')
        return text + "unread";
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + at + 5, 4);
    for (uint32_t goal = 0; goal < count && at + 10 + goal < bytes.size(); ++goal)
    {
        if (bytes[at + 10 + goal] == '\x01')
            text += char('A' + goal);
    }
    return text;
}

class WholeGame : public PlayerRunTest
{
protected:
    void SetUp() override
    {
        PlayerRunTest::SetUp();
        BuildData(PlayerSampleDataOptions());
    }

    // The player program on script `script` of the play, as its own process; its pid.
    pid_t Start(const Play& play, int script)
    {
        std::filesystem::create_directories(play.Saves());
        const std::string touches = std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Game/" + kScripts[script] + ".txt";
        std::vector<std::string> arguments {RADIR_PLAYER_PROGRAM, "--data", m_DataFolder, "--touches", touches,
            "--seed", "7", "--screenshot-every", "30", "--screenshot-dir", play.Shots(script), "--audio-wav",
            play.Wav(script)};
        const std::string log = play.folder + "/output-" + std::to_string(script) + ".log";
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t pid = SpawnProgram(arguments, {"XDG_DATA_HOME=" + play.Saves()}, out, out);
        close(out);
        return pid;
    }

    static void Finish(Play& play, int script, pid_t pid)
    {
        int status = 0;
        const bool ended = pid > 0 && WaitForChild(pid, std::chrono::minutes(20), status);
        play.status[script] = !ended ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        play.outputs[script] = ReadWholeFile(play.folder + "/output-" + std::to_string(script) + ".log");
    }

    // Both plays, script by script.
    void PlayTwice(Play& first, Play& second)
    {
        first.folder = m_Bundle + "/first";
        second.folder = m_Bundle + "/second";
        for (int script = 0; script < 3; ++script)
        {
            const pid_t one = Start(first, script);
            const pid_t two = Start(second, script);
            Finish(first, script, one);
            Finish(second, script, two);
        }
    }
};

bool Decode(const Play& play, int script, int frame, ScenePixels& image)
{
    return DecodeScreenshot(play.Frame(script, frame), image);
}
} // namespace

// Frames are every 30th: the times below are in frames of 60 a second from each program's start.
TEST_F(WholeGame, TheShippedScriptsPlayEveryLevelFromAFreshSaveToTheLastOne)
{
    Play play, again;
    PlayTwice(play, again);
    for (int script = 0; script < 3; ++script)
    {
        ASSERT_EQ(play.status[script], 0) << kScripts[script] << ":\n" << play.outputs[script];
        for (const char* fault : {"Localization: no text for the key", "' is missing.", "Exception", "couldn't be loaded"})
            EXPECT_EQ(play.outputs[script].find(fault), std::string::npos) << fault << " in " << kScripts[script];
    }

    // Each run's play: states (1 playing, 3 failed, 4 completed, 5 paused, 2 resuming), a death a
    // level, the records and scores it earned.
    const std::string& first = play.outputs[0];
    EXPECT_EQ(Field(first, "states"), "1 3 1 4 1 3 1 5 2 1 4 1 4") << first;
    EXPECT_EQ(Field(first, "deaths"), "2 (fall");
    EXPECT_EQ(Field(first, "scores"), "radir.board.1_1=7566 radir.board.1_1=7499");
    EXPECT_EQ(Field(first, "record"), "completed best 7.499 s goals ABC");
    EXPECT_EQ(Field(first, "achievements"), "radir.world1.half radir.first.perfect radir.first.gold");
    const std::string& second = play.outputs[1];
    EXPECT_EQ(Field(second, "states"), "1 3 1 4 1 3 1 4") << second;
    EXPECT_EQ(Field(second, "deaths"), "2 (switch");
    EXPECT_EQ(Field(second, "scores"), "radir.board.1_2=8187 radir.board.1_3=9030");
    EXPECT_EQ(Field(second, "record"), "completed best 9.030 s goals AB");
    const std::string& third = play.outputs[2];
    EXPECT_EQ(Field(third, "states"), "1 3 1 4 1 3 1 4") << third;
    EXPECT_EQ(Field(third, "scores"), "radir.board.2_1=10540 radir.board.2_2=9857");
    EXPECT_EQ(Field(third, "record"), "completed best 9.857 s goals AB");
    EXPECT_NE(Field(third, "achievements").find("radir.worlds12.done"), std::string::npos) << third;
    EXPECT_EQ(Field(third, "menu request"), "2 1:1");

    // The save holds every level's best time; the achievement file is written; the game-service
    // stand-in holds each board's scores and each achievement once, completed.
    const std::string progress = ReadWholeFile(play.Saves() + "/Radir/Documents/progress.dat");
    // The records are in the catalog's order, each completed with the goals its level earned.
    size_t record = 0;
    const std::pair<float, const char*> records[] = {
        {6.727f, ""}, {7.499f, "ABC"}, {8.187f, "AB"}, {9.03f, "AB"}, {10.54f, "AB"}, {9.857f, "AB"}};
    for (const auto& [best, goals] : records)
    {
        record = FloatAt(progress, best, record);
        ASSERT_NE(record, std::string::npos) << "the best time " << best;
        EXPECT_EQ(SavedRecord(progress, record), std::string("completed goals ") + goals) << best;
    }
    EXPECT_EQ(FloatAt(progress, 7.566f), std::string::npos) << "the first time of level 0:1, bettered";
    EXPECT_FALSE(ReadWholeFile(play.Saves() + "/Radir/Documents/achievements.dat").empty());
    const std::string store = ReadWholeFile(play.Saves() + "/Radir/Library/GameService/store.txt");
    // A board keeps the player's fastest time: the bettered first time of level 0:1 is gone.
    for (const char* score : {"1_1\t\t7499\t", "1_2\t\t8187\t", "1_3\t\t9030\t", "2_1\t\t10540\t", "2_2\t\t9857\t"})
        EXPECT_NE(store.find(std::string("S\tradir.board.") + score), std::string::npos) << score << " in\n" << store;
    EXPECT_EQ(store.find("S\tradir.board.1_1\t\t7566\t"), std::string::npos) << store;
    for (const char* achievement : {"radir.world1.half", "radir.first.perfect", "radir.first.gold",
             "radir.world1.done", "radir.world2.gold", "radir.worlds12.done"})
        EXPECT_EQ(CountOccurrences(store, std::string("A\t") + achievement + "\t100\t1\t"), 1u) << achievement;
    const std::string preferences = ReadWholeFile(play.Saves() + "/Radir/Preferences.txt");
    EXPECT_NE(preferences.find("Language=15"), std::string::npos) << "the settings' change kept:\n" << preferences;

    // Each screen met is drawn: its background at the corner, with what sets it apart.
    auto background = [&](int script, int frame, const float (&colour)[4])
    {
        ScenePixels image;
        float bytes[3];
        ColourBytes(colour, bytes);
        return Decode(play, script, frame, image) ? PixelAt(image, 2, 2, bytes)
                                                  : ::testing::AssertionFailure() << "no frame " << frame;
    };
    const float white[3] = {255.0f, 255.0f, 255.0f};
    ScenePixels image;
    float title[3];
    ColourBytes(kSampleSplashTitle, title);
    EXPECT_TRUE(background(1, 60, kSampleSplashBackground)) << "the splash of a later start";
    ASSERT_TRUE(Decode(play, 1, 60, image));
    EXPECT_TRUE(FrameBoxHolds(image, 0.0f, 0.0f, 1334.0f, 750.0f, title)) << "the splash's title";
    EXPECT_TRUE(background(1, 150, kSampleMenuBackground)) << "the menu";
    EXPECT_TRUE(background(0, 4230, kSampleMenuBackground)) << "the menu, back from the level list";
    EXPECT_TRUE(background(1, 240, kSampleSettingsBackground)) << "the settings";
    EXPECT_TRUE(background(2, 330, kSampleWorldSelectBackground)) << "the world select";
    EXPECT_TRUE(background(0, 1380, kSampleLevelSelectBackground)) << "the level list after the Intro";
    EXPECT_TRUE(background(0, 1110, kSampleResultsBackground)) << "the Intro's results";
    ASSERT_TRUE(Decode(play, 0, 1110, image));
    EXPECT_TRUE(FrameBoxHolds(image, 0.0f, -300.0f, 1334.0f, 100.0f, white)) << "the results' buttons' labels";
    // The Intro's sky (Levels/Intro.json) while it runs.
    const float sky[3] = {127.5f, 191.25f, 234.6f};
    ASSERT_TRUE(Decode(play, 0, 600, image));
    EXPECT_TRUE(FrameBoxHolds(image, 0.0f, 0.0f, 1334.0f, 750.0f, sky)) << "the Intro";
    // Level 0:1 pauses at frame 1743 and resumes at 1803: the paused frame shows the panel over a
    // level that no longer moves, unlike the frames around it.
    ScenePixels before, paused, playing;
    ASSERT_TRUE(Decode(play, 0, 1740, before));
    ASSERT_TRUE(Decode(play, 0, 1770, paused));
    ASSERT_TRUE(Decode(play, 0, 1860, playing));
    EXPECT_NE(paused.rgba, before.rgba);
    EXPECT_TRUE(FrameBoxHolds(paused, 0.0f, 0.0f, 1334.0f, 600.0f, white)) << "the pause panel's labels";

    // The mix: the splash is silent, the menu's music plays; in a level its music (0.2 of full
    // scale) and the runner's cues over it; level 0:1's results sound each goal earned.
    EXPECT_EQ(WavPeakBetween(play.Wav(1), 0.2, 1.9), 0.0);
    EXPECT_GT(WavPeakBetween(play.Wav(1), 2.1, 2.5), 0.02) << "the menu";
    EXPECT_GT(WavPeakBetween(play.Wav(0), 3.0, 5.0), 0.1) << "the Intro's music";
    EXPECT_GT(WavPeakBetween(play.Wav(0), 3.0, 12.0), 0.3) << "the Intro's cues";
    EXPECT_GT(WavPeakBetween(play.Wav(0), 41.0, 42.5), 0.45) << "level 0:1's results";
    EXPECT_GT(WavPeakBetween(play.Wav(2), 8.0, 20.0), 0.1) << "level 1:0";

    // The second play, the same bytes: frames, mixes, the saved progress and achievements.
    for (int script = 0; script < 3; ++script)
    {
        ASSERT_EQ(again.status[script], 0) << again.outputs[script];
        EXPECT_EQ(ReadWholeFile(again.Wav(script)), ReadWholeFile(play.Wav(script))) << kScripts[script];
        int frames = 0;
        for (const auto& entry : std::filesystem::directory_iterator(play.Shots(script)))
        {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(ReadWholeFile(again.Shots(script) + "/" + name), ReadWholeFile(entry.path().string()))
                << kScripts[script] << " " << name;
            ++frames;
        }
        EXPECT_GT(frames, 100) << kScripts[script];
    }
    for (const char* file : {"/Radir/Documents/progress.dat", "/Radir/Documents/achievements.dat"})
        EXPECT_EQ(ReadWholeFile(again.Saves() + file), ReadWholeFile(play.Saves() + file)) << file;
}
