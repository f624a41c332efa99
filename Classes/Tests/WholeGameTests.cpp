#include "Classes/Tests/GameRunChecks.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Game/Flow/Progress/AchievementTracker.h"
#include "Tools/SampleDataBuilder/SampleGoalIntroScene.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"
#include "Tools/SampleDataBuilder/SampleLevelGeometry.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleReviewPromptScene.h"
#include "Tools/SampleDataBuilder/SampleSettingsScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <regex>
#include <sys/wait.h>
#include <vector>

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

    // The player on script `script` of the play, as its own process, run as RunPlay runs it; its
    // pid.
    pid_t Start(const Play& play, int script)
    {
        std::filesystem::create_directories(play.Saves());
        const std::string touches = std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Game/" + kScripts[script] + ".txt";
        std::vector<std::string> arguments {"--touches", touches, "--seed", "7", "--screenshot-every", "30",
            "--screenshot-dir", play.Shots(script), "--audio-wav", play.Wav(script)};
        std::vector<std::string> environment {"XDG_DATA_HOME=" + play.Saves()};
        AsPlayerWithSetUp(PlaySetUp(arguments), arguments, environment);
        const std::string log = play.folder + "/output-" + std::to_string(script) + ".log";
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t pid = SpawnProgram(arguments, environment, out, out);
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

// The frames (every 30th) on which the level list's popup stands, as runs "first-last" apart.
std::string ListPopupFrames(const Play& play, int script)
{
    std::string runs;
    int first = 0, last = 0;
    const auto endRun = [&]
    {
        if (first != 0)
            runs += (runs.empty() ? "" : " ") + std::to_string(first) + "-" + std::to_string(last);
        first = 0;
    };
    ScenePixels image;
    for (int frame = 30; Decode(play, script, frame, image); frame += 30)
    {
        if (!ListPopupShown(image))
        {
            endRun();
            continue;
        }
        first = first == 0 ? frame : first;
        last = frame;
    }
    endRun();
    return runs;
}

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// A box of a frame, in canvas units from its centre, that holds a pixel of the colour's bytes.
struct Mark
{
    float x, y, width, height;
    float bytes[3];
};

Mark Box(float x, float y, float width, float height, const float (&colour)[4])
{
    Mark mark {x, y, width, height, {}};
    ColourBytes(colour, mark.bytes);
    return mark;
}

::testing::AssertionResult Holds(const ScenePixels& image, const Mark& mark)
{
    return FrameBoxHolds(image, mark.x, mark.y, mark.width, mark.height, mark.bytes);
}

// A point of the view (667 x 375 points, y down), as the touch scripts give it.
Mark BoxAt(const float (&point)[2], float width, float height, const float (&colour)[4])
{
    return Box(point[0] * 2.0f - 667.0f, 375.0f - point[1] * 2.0f, width, height, colour);
}

// The screen's background in the frame's top left corner.
Mark Corner(const float (&colour)[4])
{
    return Box(-665.0f, 373.0f, 4.0f, 4.0f, colour);
}

Mark Anywhere(const float (&colour)[4])
{
    return Box(0.0f, 0.0f, 1334.0f, 750.0f, colour);
}

// The share of the frame's pixels that show the sky of the level's description (within 3 of its
// bytes), which its camera clears to; 0 when the description cannot be read.
double SkyShare(const ScenePixels& image, int world, int level)
{
    SampleLevelFrame frame;
    std::string error;
    if (!ReadSampleLevelFrame(GetSampleCatalogWorlds()[world][level].sceneName, frame, error) || image.width == 0)
        return 0.0;
    const float sky[3] = {frame.sky.r * 255.0f, frame.sky.g * 255.0f, frame.sky.b * 255.0f};
    size_t shown = 0;
    for (size_t at = 0; at + 4 <= image.rgba.size(); at += 4)
    {
        bool near = true;
        for (int c = 0; c < 3; ++c)
            near = near && std::fabs(float(image.rgba[at + size_t(c)]) - sky[c]) <= 3.0f;
        shown += near ? 1 : 0;
    }
    return double(shown) / double(image.rgba.size() / 4);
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
        for (const char* fault :
            {"Localization: no text for the key", "' is missing.", "Exception", "couldn't be loaded"})
            EXPECT_EQ(play.outputs[script].find(fault), std::string::npos) << fault << " in " << kScripts[script];
    }

    // Each run's play: states (1 playing, 3 failed, 4 completed, 5 paused, 2 resuming), a death a
    // level, the records and scores it earned.
    const std::string& first = play.outputs[0];
    EXPECT_EQ(Field(first, "states"), "1 3 1 4 1 3 1 5 2 1 4 1 4") << first;
    EXPECT_EQ(Field(first, "deaths"), "2 (fall");
    EXPECT_EQ(Field(first, "scores"), "radir.board.1_1=7566 radir.board.1_1=7499");
    EXPECT_EQ(Field(first, "record"), "completed best 7.499 s goals ABC");
    const std::string& second = play.outputs[1];
    EXPECT_EQ(Field(second, "states"), "1 3 1 4 1 3 1 4") << second;
    EXPECT_EQ(Field(second, "deaths"), "2 (switch");
    EXPECT_EQ(Field(second, "scores"), "radir.board.1_2=8187 radir.board.1_3=9030");
    EXPECT_EQ(Field(second, "record"), "completed best 9.030 s goals AB");
    const std::string& third = play.outputs[2];
    EXPECT_EQ(Field(third, "states"), "1 3 1 4 1 3 1 4") << third;
    EXPECT_EQ(Field(third, "scores"), "radir.board.2_1=10540 radir.board.2_2=9857");
    EXPECT_EQ(Field(third, "record"), "completed best 9.857 s goals AB");
    EXPECT_EQ(Field(third, "menu request"), "2 1:1");

    // The save holds every level's best time; the game-service stand-in each board's scores.
    const std::string progress = ReadWholeFile(play.Saves() + "/Radir/Documents/progress.dat");
    // The records are in the catalog's order, each completed with the goals its level earned.
    size_t record = 0;
    const std::pair<float, const char*> records[]
        = {{6.727f, ""}, {7.499f, "ABC"}, {8.187f, "AB"}, {9.03f, "AB"}, {10.54f, "AB"}, {9.857f, "AB"}};
    for (const auto& [best, goals] : records)
    {
        record = FloatAt(progress, best, record);
        ASSERT_NE(record, std::string::npos) << "the best time " << best;
        EXPECT_EQ(SavedRecord(progress, record), std::string("completed goals ") + goals) << best;
    }
    EXPECT_EQ(FloatAt(progress, 7.566f), std::string::npos) << "the first time of level 0:1, bettered";
    const std::string store = ReadWholeFile(play.Saves() + "/Radir/Library/GameService/store.txt");
    // A board keeps the player's fastest time: the bettered first time of level 0:1 is gone.
    for (const char* score : {"1_1\t\t7499\t", "1_2\t\t8187\t", "1_3\t\t9030\t", "2_1\t\t10540\t", "2_2\t\t9857\t"})
        EXPECT_NE(store.find(std::string("S\tradir.board.") + score), std::string::npos) << score << " in\n" << store;
    EXPECT_EQ(store.find("S\tradir.board.1_1\t\t7566\t"), std::string::npos) << store;

    // The achievements earned, in the order earned, and by which run: the run's summary names
    // them, the achievement file holds them at 100 percent in that order, the game service each
    // once. The two that want every goal of a world stay unearned.
    const char* const earned[] = {"radir.world1.half", "radir.first.perfect", "radir.first.gold",
        "radir.world1.collector.a", "radir.world1.collector.b", "radir.world1.gold", "radir.world1.done",
        "radir.world2.collector.a", "radir.world2.collector.b", "radir.world2.gold", "radir.worlds12.done"};
    const size_t runEnds[] = {3, 7, 11};
    std::string keys, values;
    for (size_t at = 0, run = 0; run < 3; ++run)
    {
        std::string named;
        for (; at < runEnds[run]; ++at)
        {
            named += (named.empty() ? "" : " ") + std::string(earned[at]);
            keys += "percentById.Keys[" + std::to_string(at) + "]='" + earned[at] + "'\n";
            values += "percentById.Values[" + std::to_string(at) + "]=100.0\n";
        }
        EXPECT_EQ(Field(play.outputs[run], "achievements"), named) << kScripts[run];
    }
    const std::string achievements = ObjectStreamText(play.Saves() + "/Radir/Documents/achievements.dat");
    EXPECT_EQ(achievements.rfind("$root=AchievementData\n", 0), 0u) << achievements;
    const std::string count = std::to_string(std::size(earned));
    EXPECT_NE(achievements.find("percentById.Keys.Length=" + count + "\n" + keys + "percentById.Values.Length=" + count
                  + "\n" + values),
        std::string::npos)
        << achievements;
    for (const char* achievement : Game::AchievementTracker::kIdentifiers)
    {
        const bool won = std::find_if(std::begin(earned), std::end(earned),
                             [&](const char* id) { return std::strcmp(id, achievement) == 0; })
            != std::end(earned);
        EXPECT_EQ(CountOccurrences(store, std::string("A\t") + achievement + "\t"), won ? 1u : 0u) << achievement;
        if (won)
        {
            EXPECT_EQ(CountOccurrences(store, std::string("A\t") + achievement + "\t100\t1\t"), 1u) << achievement;
        }
    }
    const std::string preferences = ReadWholeFile(play.Saves() + "/Radir/Preferences.txt");
    EXPECT_NE(preferences.find("Language=15"), std::string::npos) << "the settings' change kept:\n" << preferences;

    // Each screen met is drawn, on a frame where it stands: its background at the corner, with
    // what sets it apart (the results, the goal intro and the review prompt share a background).
    // The second world's button below its label, under its lock's shade or open.
    auto secondWorld = [](const float(&colour)[4])
    { return Box(kSampleWorldButtonX, kSampleWorldButtonY - 90.0f, 100.0f, 20.0f, colour); };
    float lockedWorld[4];
    for (int c = 0; c < 4; ++c)
        lockedWorld[c]
            = kSampleLockColour[c] * kSampleLockColour[3] + kSampleButtonColour[c] * (1.0f - kSampleLockColour[3]);
    struct Screen
    {
        int script;
        int frame;
        const char* name;
        std::vector<Mark> marks;
    };
    const Screen screens[] = {
        {0, 60, "the splash of the first start", {Corner(kSampleSplashBackground), Anywhere(kSampleSplashTitle)}},
        {1, 60, "the splash of a later start", {Corner(kSampleSplashBackground), Anywhere(kSampleSplashTitle)}},
        {1, 150, "the menu", {Corner(kSampleMenuBackground)}},
        {0, 4230, "the menu, back from the level list", {Corner(kSampleMenuBackground)}},
        {1, 240, "the settings", {Corner(kSampleSettingsBackground)}},
        {0, 4050, "the world select, the second world locked",
            {Corner(kSampleWorldSelectBackground), secondWorld(lockedWorld)}},
        {2, 330, "the world select, the second world open",
            {Corner(kSampleWorldSelectBackground), secondWorld(kSampleButtonColour)}},
        {0, 1380, "the level list after the Intro", {Corner(kSampleLevelSelectBackground)}},
        {0, 3810, "the level list after the retry", {Corner(kSampleLevelSelectBackground)}},
        {0, 1110, "the Intro's results",
            {Corner(kSampleResultsBackground), Box(0.0f, -300.0f, 1334.0f, 100.0f, kWhite)}},
        {0, 2730, "the goal intro on the retry",
            {Corner(kSampleResultsBackground), Box(0.0f, 230.0f, 110.0f, 110.0f, kSampleResultsEarned),
                Box(0.0f, 80.0f, 1000.0f, 200.0f, kWhite),
                BoxAt(kSampleGoalIntroContinuePoint, 280.0f, 90.0f, kSampleGoalIntroContinueColour)}},
        {2, 1680, "the review prompt",
            {Corner(kSampleResultsBackground), Box(0.0f, 110.0f, 1000.0f, 120.0f, kWhite),
                BoxAt(kSampleReviewAnswerPoints[0], 260.0f, 90.0f, kSampleReviewAnswerColour),
                BoxAt(kSampleReviewAnswerPoints[1], 260.0f, 90.0f, kSampleReviewAnswerColour),
                BoxAt(kSampleReviewAnswerPoints[2], 260.0f, 90.0f, kSampleReviewAnswerColour)}},
    };
    // Each level while it runs, under the sky of its description.
    const struct
    {
        int script, frame, world, level;
        const char* name;
    } levels[] = {{0, 600, 0, 0, "the Intro"}, {0, 1530, 0, 1, "level 0:1"}, {1, 780, 0, 2, "level 0:2"},
        {1, 2100, 0, 3, "level 0:3"}, {2, 600, 1, 0, "level 1:0"}, {2, 2190, 1, 1, "level 1:1"}};
    ScenePixels image;
    for (const auto& level : levels)
    {
        // Another level's sky, even a near one, shows on no more than a few pixels.
        const bool decoded = Decode(play, level.script, level.frame, image);
        EXPECT_GT(decoded ? SkyShare(image, level.world, level.level) : 0.0, 0.3) << level.name;
    }
    for (const Screen& screen : screens)
    {
        if (!Decode(play, screen.script, screen.frame, image))
        {
            ADD_FAILURE() << "no frame " << screen.frame << " of " << kScripts[screen.script] << ": " << screen.name;
            continue;
        }
        for (const Mark& mark : screen.marks)
            EXPECT_TRUE(Holds(image, mark)) << screen.name;
    }
    // The list after level 0:1's retry reveals its goals one by one: none held, then A, B and C.
    std::vector<ScenePixels> reveal(7);
    for (int frame = 3660, at = 0; frame <= 3840; frame += 30, ++at)
        EXPECT_TRUE(Decode(play, 0, frame, reveal[size_t(at)])) << frame;
    EXPECT_EQ(CentredTileGoalSteps(reveal), "---A--AB-ABC");
    // The popup for new goals, once a visit that reveals some, from when the last goal's bump has
    // settled until its OK: after level 0:1's retry and after levels 0:2 and 1:0; never after
    // 0:3, whose list leaves for the world select at once (the world just finished) before that
    // bump ends; after 1:1, the last world's, until the run ends. The Intro's reveal brings no goal
    // and no popup.
    EXPECT_EQ(ListPopupFrames(play, 0), "3840-3900");
    EXPECT_EQ(ListPopupFrames(play, 1), "1740-1830");
    EXPECT_EQ(ListPopupFrames(play, 2), "1890-1950 3300-3480");
    // Level 0:1 pauses at frame 1743 and resumes at 1803: the paused frame shows the panel over a
    // level that no longer moves, unlike the frames around it.
    ScenePixels before, paused, playing;
    ASSERT_TRUE(Decode(play, 0, 1740, before));
    ASSERT_TRUE(Decode(play, 0, 1770, paused));
    ASSERT_TRUE(Decode(play, 0, 1860, playing));
    EXPECT_NE(paused.rgba, before.rgba);
    EXPECT_NE(playing.rgba, paused.rgba);
    EXPECT_TRUE(Holds(paused, Box(0.0f, 0.0f, 1334.0f, 600.0f, kWhite))) << "the pause panel's labels";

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
