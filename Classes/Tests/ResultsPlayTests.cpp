#include "Classes/Tests/GameRunChecks.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Game/Flow/Progress/AttemptRecorder.h"
#include "Tools/SampleDataBuilder/SampleGoalIntroScene.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleReviewPromptScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

// The results screen as a player meets it: level 0:1 finished from a touch script, the results
// scene's last frame read back, its buttons touched; runs of one player share a save folder, so
// the second run meets the first one's record, achievement file and game-service store.
namespace
{
// One field of the player's closing summary line, "-" when it is missing.
std::string SummaryField(const std::string& output, const std::string& name, const std::string& level = "0:1")
{
    const std::regex field("RadirPlayer: level " + level + ": .*\\b" + name + " ([^,\\n]+)");
    std::smatch match;
    return std::regex_search(output, match, field) ? std::string(match[1]) : std::string("-");
}

// A clean run, or one whose only fault is the leak checker's own: on a loaded machine its thread
// tracer now and then crashes as the program exits, after the summary (scripts/test runs such a
// test again; these tests run the player several times each).
bool ExitedCleanly(const ChildResult& run)
{
    return run.exitCode == 0
        || (CountOccurrences(run.output, "Tracer caught signal 11") == 1
            && CountOccurrences(run.output, "LeakSanitizer has encountered a fatal error") == 1
            && CountOccurrences(run.output, "ERROR: ") == 0);
}

bool Near(const uint8_t* pixel, const float (&colour)[4], int tolerance = 8)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - int(std::lround(colour[c] * 255.0f))) > tolerance)
            return false;
    return true;
}

// `over` drawn at its alpha over `under`, opaque.
void Over(const float (&over)[4], const float (&under)[4], float (&blend)[4])
{
    for (int c = 0; c < 3; ++c)
        blend[c] = over[c] * over[3] + under[c] * (1.0f - over[3]);
    blend[3] = 1.0f;
}

// How many pixels of the box (left, top, right, bottom) are near the colour.
int CountNear(const ScenePixels& image, const int (&box)[4], const float (&colour)[4])
{
    int count = 0;
    for (int row = box[1]; row < box[3]; ++row)
        for (int column = box[0]; column < box[2]; ++column)
            count += Near(image.At(column, row), colour);
    return count;
}

// The box's pixels, and how many of them are lit by text (white or the dim labels' grey-blue).
std::string BoxPixels(const ScenePixels& image, const int (&box)[4], int* lit = nullptr)
{
    std::string pixels;
    int count = 0;
    for (int row = box[1]; row < box[3]; ++row)
        for (int column = box[0]; column < box[2]; ++column)
        {
            const uint8_t* pixel = image.At(column, row);
            pixels.append(reinterpret_cast<const char*>(pixel), 3);
            count += pixel[0] + pixel[1] + pixel[2] > 450;
        }
    if (lit != nullptr)
        *lit = count;
    return pixels;
}

// What the last frame of a results run shows, and what its sound mix played.
struct ResultsFrame
{
    std::string output;
    std::string time;
    int timeLit = 0;
    int differenceLit = 0;
    int leaderboardLit = 0;
    // Pixels of the next medal's panel lit by its text or drawn in the medals' colour.
    int targetDrawn = 0;
    int medals = 0;
    bool banner = false;
    // Per goal row: 'e' earned now, 'h' held before, 'l' locked, '-' nothing.
    std::string marks;
    // The longest sound after the level's own had ended, in seconds.
    double longestSound = 0.0;
};

// The difference text under the time; the leaderboard's names under the goals.
constexpr int kDifferenceBox[4] = {167, 320, 507, 362};
constexpr int kLeaderboardNamesBox[4] = {787, 440, 1087, 550};

// The longest stretch of the mix between two times whose tenths of a second all sound; -1 when
// the file cannot be read. The results' goal and unlock sounds are a fifth of a second each, the
// new-best jingle a second and a half.
double LongestSoundBetween(const std::string& wav, double from, double to)
{
    if (WavPeakBetween(wav, 0.0, 0.1) < 0.0)
        return -1.0;
    int longest = 0;
    int current = 0;
    for (int tenth = int(from * 10.0); tenth < int(to * 10.0); ++tenth)
    {
        current = WavPeakBetween(wav, tenth / 10.0, (tenth + 1) / 10.0) > 0.02 ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return longest / 10.0;
}

class ResultsPlay : public PlayerRunTest
{
protected:
    void SetUp() override
    {
        PlayerRunTest::SetUp();
        SampleDataOptions options;
        options.landscape = true;
        BuildData(options);
        m_Saves = m_Bundle + "/saves";
        const std::string service = m_Saves + "/Radir/Library/GameService";
        std::filesystem::create_directories(service);
        std::ofstream(service + "/players.txt") << SampleBoardFixtures();
    }

    static std::string Script(const char* name) { return std::string(RADIR_LEVEL_TOUCHES_DIR) + "/" + name; }

    static std::string LevelScript(const char* name)
    {
        return std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Levels/" + name;
    }

    // The touch script `script` with further lines, merged in time order as the player wants them.
    std::string With(const std::string& script, const std::string& more)
    {
        std::vector<std::pair<double, std::string>> lines;
        std::istringstream text(ReadWholeFile(script) + more);
        for (std::string line; std::getline(text, line);)
            if (!line.empty())
                lines.emplace_back(std::stod(line), line);
        std::stable_sort(
            lines.begin(), lines.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
        const std::string path = m_Bundle + "/touches-" + std::to_string(m_Runs) + ".txt";
        std::ofstream file(path);
        for (const auto& line : lines)
            file << line.second << "\n";
        return path;
    }

    // Level 0:1's finish script with further lines.
    std::string Finish(const std::string& more) { return With(Script("level-finish-touches.txt"), more); }

    // Level 0:1's challenge script: it finishes on a record that holds goals A and B.
    static std::string Challenge() { return LevelScript("Level1_1-challenge.txt"); }

    // A tap of the UI finger at `seconds` on a point of the view.
    static std::string Tap(double seconds, const float (&point)[2])
    {
        std::ostringstream line;
        line << seconds << " 2 began " << point[0] << " " << point[1] << "\n"
             << seconds + 0.05 << " 2 ended " << point[0] << " " << point[1] << "\n";
        return line.str();
    }

    // The player in the level with the touches for `frames` frames, in the shared save folder; frame
    // `shot` (the last unless given) decoded into `frame`, the sound mix in `Mix()`. With neither a
    // frame nor a `shot` (every `shot` frames, for Frame) no frame is written.
    ChildResult Play(
        const std::string& touches, int frames, ScenePixels* frame = nullptr, const char* level = "0:1", int shot = 0)
    {
        const bool writeFrames = frame != nullptr || shot > 0;
        shot = shot > 0 ? shot : frames;
        const std::string shots = m_Bundle + "/shots-" + std::to_string(m_Runs);
        m_Mix = m_Bundle + "/mix-" + std::to_string(m_Runs++) + ".wav";
        const std::string saves = m_Saves;
        std::vector<std::string> arguments {"--level", level, "--frames", std::to_string(frames), "--seed", "7",
            "--touches", touches, "--audio-wav", m_Mix};
        if (writeFrames)
            arguments.insert(arguments.end(), {"--screenshot-every", std::to_string(shot), "--screenshot-dir", shots});
        const ChildResult run = RunPlay(arguments, {"XDG_DATA_HOME=" + saves}, true);
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", shot);
        if (frame != nullptr)
        {
            EXPECT_TRUE(DecodeScreenshot(shots + name, *frame)) << run.output;
        }
        return run;
    }

    // A finish run that ends on the results screen once its sequence is over.
    ResultsFrame Results(const std::string& touches, const char* level = "0:1")
    {
        ResultsFrame result;
        ScenePixels image;
        const ChildResult run = Play(touches, 1000, &image, level);
        EXPECT_TRUE(ExitedCleanly(run)) << run.output;
        result.output = run.output;
        // The level's music has ended by 8.5 s (its finish comes before 8 s).
        result.longestSound = LongestSoundBetween(m_Mix, 8.5, 16.5);
        if (image.width != 1334)
            return result;
        result.time = BoxPixels(image, kSampleResultsTimeBox, &result.timeLit);
        BoxPixels(image, kDifferenceBox, &result.differenceLit);
        BoxPixels(image, kLeaderboardNamesBox, &result.leaderboardLit);
        BoxPixels(image, kSampleResultsTargetBox, &result.targetDrawn);
        result.targetDrawn += CountNear(image, kSampleResultsTargetBox, kSampleResultsMedal);
        result.medals = RunMedals(image);
        result.banner
            = Near(image.At(kSampleResultsBannerCentre[0] - 250, kSampleResultsBannerCentre[1]), kSampleResultsBanner);
        result.marks = GoalMarks(image);
        return result;
    }

    // The medals shown beside the run's time.
    static int RunMedals(const ScenePixels& image)
    {
        int medals = 0;
        for (int slot = 0; slot < 3; ++slot)
        {
            const int column = kSampleResultsMedalLeft + kSampleResultsMedalSlot * slot + kSampleResultsMedalSlot / 2;
            medals += Near(image.At(column, kSampleResultsMedalRow), kSampleResultsMedal);
        }
        return medals;
    }

    // Per goal row: 'e' earned now, 'h' held before, 'l' locked, '-' nothing.
    static std::string GoalMarks(const ScenePixels& image)
    {
        std::string marks;
        for (int row : kSampleResultsGoalMarkRows)
        {
            const uint8_t* mark = image.At(kSampleResultsGoalMarkColumn, row);
            marks += Near(mark, kSampleResultsEarned) ? 'e'
                : Near(mark, kSampleResultsHeld)      ? 'h'
                : Near(mark, kSampleResultsLock)      ? 'l'
                                                      : '-';
        }
        return marks;
    }

    // Frame `number` of run `run` (counted from 0) that shot every few frames.
    ScenePixels Frame(int run, int number) const
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", number);
        ScenePixels image;
        EXPECT_TRUE(DecodeScreenshot(m_Bundle + "/shots-" + std::to_string(run) + name, image)) << number;
        return image;
    }

    std::string Store() const { return ReadWholeFile(m_Saves + "/Radir/Library/GameService/store.txt"); }

    // The player's recording setting on, in the shared save folder's preferences.
    void EnableRecording() const
    {
        std::filesystem::create_directories(m_Saves + "/Radir");
        std::ofstream(m_Saves + "/Radir/Preferences.txt") << "RadirPreferences 1\nq RecordingEnabled=1\n";
    }

    // The game service's local player, signed in at start, and a friend of theirs, beside the
    // game's boards.
    void SignedInPlayer() const
    {
        const std::string service = m_Saves + "/Radir/Library/GameService";
        std::filesystem::create_directories(service);
        std::ofstream(service + "/players.txt") << "local\tme\tMe\t\t0\nplayer\teve\tEve\t\t1\n"
                                                << SampleBoardFixtures();
    }

    std::string m_Saves;
    std::string m_Mix;
    int m_Runs = 0;
};

// Level 0:1's challenge script with a jump over the boost pickup on a record that holds goals A
// and B: the run still finishes without a colour tap (goal C), slower than the challenge.
std::string JumpOverTheBoost()
{
    return "3.75 1 began 500 200\n3.9 1 ended 500 200\n";
}

// The medals the catalog's gold and silver times give a time of level 0:1.
int CatalogMedals(const std::string& seconds)
{
    const SampleLevel& level = GetSampleCatalogWorlds()[0][1];
    const float time = std::stof(seconds);
    return time <= level.goldTime ? 3 : (time <= level.silverTime ? 2 : 1);
}

// Lines "A <id> ..." or "S <board> ..." of the game-service store.
std::vector<std::vector<std::string>> StoreLines(const std::string& store, char kind)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream text(store);
    for (std::string line; std::getline(text, line);)
    {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, '\t');)
            fields.push_back(field);
        if (!fields.empty() && fields[0] == std::string(1, kind))
            lines.push_back(fields);
    }
    return lines;
}
} // namespace

// Three runs on one save: the finish script's first completion (7.58 s: silver, two medals by the
// catalog's gold time of 7.55 s), the faster challenge run (7.50 s: gold, three medals), then the
// challenge run slowed by a jump over its boost (7.56 s: two medals again). Each results frame
// shows the run's time, its medals, a difference to the best before only after the first, and the
// new-best banner on the first two runs only; the next medal's target shows after the silver run,
// none after the gold one. Goals A and B are earned on the first run (bright
// marks, the challenge goal unlocked), goal C on the second; goals held before show dim. The first
// run earns no achievement; the challenge run earns the first perfect level and the first gold
// time, reported once each at 100 percent and kept in the achievement file, so the last run
// reports nothing. Each run reports its time in milliseconds; the leaderboard stand-in, whose level
// boards rank times lowest first, keeps the fastest. The new best plays the jingle (the only sound
// of the results longer than a goal's); the last run, on a level whose goals were all held before,
// shows the level's leaderboard with the signed-in player's row, also though the run started in
// the level and no boot scene made the service's manager.
TEST_F(ResultsPlay, TheResultsShowTheRunsTimeMedalsGoalsAndANewBestOnlyWhenBetter)
{
    SignedInPlayer();
    const ResultsFrame first = Results(Script("level-finish-touches.txt"));
    EXPECT_EQ(SummaryField(first.output, "states"), "1 4") << first.output;
    const std::string firstTime = SummaryField(first.output, "level time");
    EXPECT_EQ(first.medals, 2);
    EXPECT_EQ(first.medals, CatalogMedals(firstTime));
    EXPECT_GT(first.timeLit, 300) << "the time is drawn";
    EXPECT_EQ(first.differenceLit, 0) << "no best before";
    EXPECT_TRUE(first.banner) << "a first completion is a new best";
    EXPECT_EQ(first.marks, "ee-");
    EXPECT_GE(first.longestSound, 1.2) << "the jingle";
    EXPECT_EQ(first.leaderboardLit, 0) << "no leaderboard before all goals were held";
    EXPECT_GT(first.targetDrawn, 300) << "silver: the gold time to beat";
    EXPECT_EQ(SummaryField(first.output, "achievements"), "-");
    EXPECT_TRUE(StoreLines(Store(), 'A').empty()) << "nothing earned yet";

    const ResultsFrame better = Results(Challenge());
    EXPECT_EQ(SummaryField(better.output, "states"), "1 4") << better.output;
    const std::string fastTime = SummaryField(better.output, "level time");
    ASSERT_LT(std::stod(fastTime), std::stod(firstTime)) << better.output;
    EXPECT_EQ(better.medals, 3);
    EXPECT_EQ(better.medals, CatalogMedals(fastTime));
    EXPECT_NE(better.time, first.time) << "another time";
    EXPECT_GT(better.differenceLit, 50) << "the difference to the best before";
    EXPECT_TRUE(better.banner) << "a better time";
    EXPECT_EQ(better.marks, "hhe");
    EXPECT_GE(better.longestSound, 1.2) << "the jingle";
    EXPECT_EQ(better.leaderboardLit, 0);
    EXPECT_EQ(better.targetDrawn, 0) << "gold: no next medal";
    EXPECT_EQ(SummaryField(better.output, "achievements"), "radir.first.perfect radir.first.gold");
    EXPECT_TRUE(std::filesystem::exists(m_Saves + "/Radir/Documents/achievements.dat"));

    const ResultsFrame worse = Results(With(Challenge(), JumpOverTheBoost()));
    EXPECT_EQ(SummaryField(worse.output, "states"), "1 4") << worse.output;
    const std::string slowTime = SummaryField(worse.output, "level time");
    ASSERT_GT(std::stod(slowTime), std::stod(fastTime)) << worse.output;
    EXPECT_EQ(SummaryField(worse.output, "record"), "completed best " + fastTime + " goals ABC");
    EXPECT_EQ(worse.medals, 2);
    EXPECT_EQ(worse.medals, CatalogMedals(slowTime));
    EXPECT_NE(worse.time, better.time) << "another time";
    EXPECT_GT(worse.differenceLit, 50);
    EXPECT_FALSE(worse.banner) << "a worse time";
    EXPECT_EQ(worse.marks, "hhh");
    EXPECT_EQ(worse.longestSound, 0.0) << "no new best, no goal: silence";
    EXPECT_GT(worse.leaderboardLit, 100) << "the player's row on the leaderboard";
    EXPECT_EQ(SummaryField(worse.output, "achievements"), "-");

    const std::string store = Store();
    const auto achievements = StoreLines(store, 'A');
    ASSERT_EQ(achievements.size(), 2u) << store;
    const char* earned[2] = {"radir.first.perfect", "radir.first.gold"};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(achievements[i][1], earned[i]);
        EXPECT_EQ(achievements[i][2], "100");
        EXPECT_EQ(achievements[i][3], "1") << "completed";
    }
    std::vector<std::string> scores;
    for (const auto& line : StoreLines(store, 'S'))
        scores.push_back(line[1] + "=" + line[3]);
    auto score = [](const std::string& seconds)
    { return "radir.board.1_1=" + std::to_string(Game::AttemptRecorder::ScoreMilliseconds(std::stof(seconds))); };
    EXPECT_EQ(scores, std::vector<std::string> {score(fastTime)}) << store;
    EXPECT_EQ(SummaryField(worse.output, "scores"), score(slowTime));
}

// The special first level's results: its first completion shows the new-best banner, and there is
// no time, medal or goal to show (its sequence fills none): no empty columns, no plain medal boxes.
TEST_F(ResultsPlay, ASpecialLevelsResultsShowTheBannerWithoutTimesMedalsOrGoals)
{
    const ResultsFrame intro = Results(LevelScript("Intro-finish.txt"), "0:0");
    EXPECT_NE(intro.output.find("record completed"), std::string::npos) << intro.output;
    EXPECT_TRUE(intro.banner) << "a first completion";
    EXPECT_EQ(intro.medals, 0) << "no medal boxes";
    EXPECT_EQ(intro.timeLit, 0) << "no time column";
    EXPECT_EQ(intro.marks, "---") << "no goal rows";
}

// Retry on the results screen launches the level again: with a goal held the goal intro comes
// first, its continue button opens the level, and the session plays a second attempt; the first
// completion's record stays. Menu asks the level list for level 0:1 of world 0, entered from the
// results (mode 2): the list opens centred on it, drawn as the list last showed it (never shown:
// locked, as the first level is not completed either).
TEST_F(ResultsPlay, RetryPlaysTheLevelAgainAndMenuOpensTheLevelListOnIt)
{
    ScenePixels intro;
    const ChildResult retry = Play(Finish(Tap(13.9, kSampleResultsRetryPoint)), 915, &intro);
    ASSERT_TRUE(ExitedCleanly(retry)) << retry.output;
    EXPECT_EQ(SummaryField(retry.output, "states"), "1 4") << "not before the continue button";
    const uint8_t* button = intro.At(667, 600);
    EXPECT_GT(int(button[1]), int(button[0]) + 60) << "the intro's green continue button";
    const float white[3] = {255.0f, 255.0f, 255.0f};
    EXPECT_TRUE(FrameBoxHolds(intro, 0.0f, 80.0f, 1000.0f, 200.0f, white)) << "the first goal's message";

    // The record holds goals A and B now, which undoes the bridge's swap: the challenge script
    // finishes.
    const ChildResult again
        = Play(With(Challenge(), Tap(13.9, kSampleResultsRetryPoint) + Tap(15.4, kSampleGoalIntroContinuePoint)), 1085);
    ASSERT_TRUE(ExitedCleanly(again)) << again.output;
    // The second attempt plays (and, with no touches of its own, meets the seam).
    EXPECT_EQ(SummaryField(again.output, "states").rfind("1 4 1", 0), 0u) << again.output;
    const std::string best = SummaryField(again.output, "level time");
    EXPECT_EQ(SummaryField(again.output, "record"), "completed best " + best + " goals ABC");
    EXPECT_EQ(SummaryField(again.output, "menu request"), "-");

    ScenePixels list;
    const ChildResult menu = Play(With(Challenge(), Tap(13.9, kSampleResultsMenuPoint)), 985, &list);
    ASSERT_TRUE(ExitedCleanly(menu)) << menu.output;
    EXPECT_EQ(SummaryField(menu.output, "menu request"), "2 0:1") << menu.output;
    EXPECT_EQ(SummaryField(menu.output, "states"), "1 4");
    EXPECT_EQ(CountOccurrences(menu.output, "couldn't be loaded"), 0u) << menu.output;
    ASSERT_EQ(list.width, 1334);
    EXPECT_TRUE(Near(list.At(2, 2), kSampleLevelSelectBackground)) << "the level list";
    // The centred tile (the strip's centre is 10 units above the frame's): the level just played,
    // under its lock. The first level, were it centred, would show open.
    float locked[4];
    Over(kSampleLockColour, kSampleButtonColour, locked);
    const int tile[4] = {467, 145, 867, 585};
    EXPECT_GT(CountNear(list, tile, locked), 20000) << "the level just played, shown locked";
}

// A first completion of level 0:1 after the first level's, whose results' menu button opened the
// list once (so 0:1 shows open there). The results show the time the head-up display kept at the
// finish (it holds the finish time itself, not the last frame's before it), drawn, with the
// catalog's medals for it; goal A, then B, earn in turn under the challenge goal's lock, which goes
// last. Their menu button opens the level list on 0:1, which reveals the completion on its tile:
// the result plate with no goal, then goal A, then A and B.
TEST_F(ResultsPlay, AFirstCompletionShowsTheHudsTimeAndItsMenuRevealsItOnTheLevelList)
{
    const ChildResult intro
        = Play(With(LevelScript("Intro-finish.txt"), Tap(11.0, kSampleResultsMenuPoint)), 850, nullptr, "0:0");
    ASSERT_TRUE(ExitedCleanly(intro)) << intro.output;
    ASSERT_EQ(SummaryField(intro.output, "menu request", "0:0"), "2 0:0") << intro.output;

    const ChildResult run = Play(Finish(Tap(13.9, kSampleResultsMenuPoint)), 1100, nullptr, "0:1", 10);
    ASSERT_TRUE(ExitedCleanly(run)) << run.output;
    ASSERT_EQ(SummaryField(run.output, "states"), "1 4") << run.output;
    EXPECT_EQ(SummaryField(run.output, "menu request"), "2 0:1");
    // The HUD's "SS.CC" and the results' "M:SS.mmm", one time to the HUD's hundredth.
    const std::string hud = SummaryField(run.output, "hud time");
    const std::string shown = SummaryField(run.output, "results time");
    int minutes = 0, seconds = 0, milliseconds = 0, hudSeconds = 0, hundredths = 0;
    ASSERT_EQ(std::sscanf(shown.c_str(), "%d:%d.%d", &minutes, &seconds, &milliseconds), 3) << run.output;
    ASSERT_EQ(std::sscanf(hud.c_str(), "%d.%d", &hudSeconds, &hundredths), 2) << run.output;
    const int resultsMilliseconds = (minutes * 60 + seconds) * 1000 + milliseconds;
    EXPECT_NEAR(resultsMilliseconds, (hudSeconds * 100 + hundredths) * 10, 5) << hud << " on the HUD, " << shown;
    const std::string levelTime = SummaryField(run.output, "level time");
    EXPECT_EQ(resultsMilliseconds, Game::AttemptRecorder::ScoreMilliseconds(std::stof(levelTime)));

    // The results (from 9.6 s) until the tap, then the list.
    std::string marks;
    std::vector<ScenePixels> list;
    size_t popupFrames = 0;
    for (int number = 570; number <= 1100; number += 10)
    {
        ScenePixels image = Frame(1, number);
        ASSERT_EQ(image.width, 1334);
        // The popup for the goals just revealed darkens the list to near the results' colour.
        if (ListPopupShown(image))
            ++popupFrames;
        else if (Near(image.At(2, 2), kSampleResultsBackground))
        {
            const std::string now = GoalMarks(image);
            if (marks.size() < 3 || marks.substr(marks.size() - 3) != now)
                marks += now;
        }
        else if (Near(image.At(2, 2), kSampleLevelSelectBackground))
            list.push_back(std::move(image));
    }
    EXPECT_EQ(marks, "--le-leelee-") << "C locked, then A, then B earned, then C unlocked";
    const ScenePixels results = Frame(1, 830);
    int timeLit = 0;
    BoxPixels(results, kSampleResultsTimeBox, &timeLit);
    EXPECT_GT(timeLit, 300) << "the time is drawn";
    EXPECT_EQ(RunMedals(results), CatalogMedals(levelTime));

    EXPECT_GT(popupFrames, 0u) << "the popup for the new goals, after them";
    ASSERT_GT(list.size() + popupFrames, 20u) << run.output;
    EXPECT_EQ(CentredTileGoalSteps(list), "---A--AB-") << "no goal, then A, then A and B";
}

// Past the first levels the menu button goes through the review prompt when a day has passed
// since it was last asked (on a fresh save: never): level 1:0's results show the prompt, whose
// "later" answer goes on to the level list, which loads. The next run on the same save is within
// the day and goes to the level list directly.
TEST_F(ResultsPlay, TheMenuButtonPassesTheReviewPromptOnceADayPastTheFirstLevels)
{
    const std::string touches = With(LevelScript("Level2_1-finish.txt"),
        Tap(17.0, kSampleResultsMenuPoint) + Tap(18.5, kSampleReviewAnswerPoints[1]));
    for (bool asked : {true, false})
    {
        // Frame 1080 (18.0 s): the prompt up, or the results left behind.
        ScenePixels prompt;
        const ChildResult run = Play(touches, 1170, &prompt, "1:0", 1080);
        EXPECT_EQ(SummaryField(run.output, "menu request", "1:0"), "2 1:0") << run.output;
        // The "later" button's blue beside its label, or the results screen's background.
        const uint8_t* later = prompt.At(545, 460);
        EXPECT_EQ(later[2] > 150 && later[0] < 100, asked) << (asked ? "the prompt" : "no prompt");
        EXPECT_EQ(CountOccurrences(run.output, "couldn't be loaded"), 0u) << run.output;
    }
}

// With recording on in the settings, the first attempt of a run started in the level is recorded
// as a launched level is: the recorder's manager has heard that the recorder is ready by the time
// the level asks (it used to hear it a frame later, and the attempt went unrecorded). The results
// name the run on the recording.
TEST_F(ResultsPlay, TheFirstAttemptOfARunStartedInTheLevelIsRecorded)
{
    EnableRecording();
    // The results have named the run by 14 s (they show at 9.6 s).
    const ChildResult run = Play(Script("level-finish-touches.txt"), 840);
    ASSERT_TRUE(ExitedCleanly(run)) << run.output;
    ASSERT_EQ(SummaryField(run.output, "states"), "1 4") << run.output;
    const std::string recording = SummaryField(run.output, "recording");
    const std::string named = "level=1 level_name=1_1 time=";
    ASSERT_EQ(recording.rfind(named, 0), 0u) << run.output;
    EXPECT_NEAR(std::stod(recording.substr(named.size())), std::stod(SummaryField(run.output, "level time")), 0.0005);
    EXPECT_EQ(recording.substr(recording.size() - 8), " world=0") << run.output;
}

// The results screen and the recorder, with recording on in the settings: the attempt that retry
// starts is recorded from its start, the recording ends as its results show, which name the run
// on it (its time, the level's name key, level and world), and the replay button plays it back.
TEST_F(ResultsPlay, ARetriedRunIsRecordedNamedByItsResultsAndPlayedBackByReplay)
{
    EnableRecording();
    // The second attempt's level draws its first frame at frame 956, the first attempt's at frame 1:
    // its challenge script comes 955 frames later.
    std::ostringstream second;
    std::istringstream challenge(ReadWholeFile(Challenge()));
    for (std::string line; std::getline(challenge, line);)
        if (!line.empty())
        {
            std::istringstream fields(line);
            double seconds = 0.0;
            std::string rest;
            fields >> seconds;
            std::getline(fields, rest);
            second << seconds + 955.0 / 60.0 << rest << "\n";
        }
    ScenePixels frame;
    const ChildResult run = Play(Finish(Tap(13.9, kSampleResultsRetryPoint) + Tap(15.4, kSampleGoalIntroContinuePoint)
                                     + second.str() + Tap(28.0, kSampleResultsReplayPoint)),
        1740, &frame);
    ASSERT_TRUE(ExitedCleanly(run)) << run.output;
    ASSERT_EQ(SummaryField(run.output, "states"), "1 4 1 4") << run.output;
    const std::string time = SummaryField(run.output, "level time");
    const std::string recording = SummaryField(run.output, "recording");
    EXPECT_EQ(recording.rfind("level=1 level_name=1_1 time=" + time.substr(0, 4), 0), 0u) << run.output;
    EXPECT_EQ(recording.substr(recording.size() - 8), " world=0") << run.output;
    EXPECT_EQ(SummaryField(run.output, "replays"), "1") << run.output;
    // The buttons as the player sees them: retry and menu where they were, replay right of them,
    // the record and face-camera discs left of them.
    ASSERT_EQ(frame.width, 1334);
    const auto pixelAt = [&frame](const float(&point)[2], float dx)
    { return frame.At(int((point[0] + dx) * 2.0f), int(point[1] * 2.0f)); };
    EXPECT_TRUE(Near(pixelAt(kSampleResultsRetryPoint, -50.0f), kSampleResultsRetry));
    EXPECT_TRUE(Near(pixelAt(kSampleResultsMenuPoint, -50.0f), kSampleResultsMenu));
    EXPECT_TRUE(Near(pixelAt(kSampleResultsReplayPoint, -50.0f), kSampleResultsReplay));
    EXPECT_TRUE(Near(pixelAt(kSampleResultsRecordPoint, 0.0f), kSampleResultsRecord));
    EXPECT_TRUE(Near(pixelAt(kSampleResultsRecordPoint, 50.0f), kSampleResultsFaceCam));
}

// The record button starts a recording of the results screen and shows it running (its disc
// turns square); a replay while it runs plays nothing back. The second run is the challenge, which
// finishes on the first one's record.
TEST_F(ResultsPlay, TheRecordButtonStartsARecordingAndShowsItRunning)
{
    ScenePixels before, running;
    const ChildResult idle = Play(Script("level-finish-touches.txt"), 720, &before);
    ASSERT_TRUE(ExitedCleanly(idle)) << idle.output;
    const ChildResult run = Play(
        With(Challenge(), Tap(12.0, kSampleResultsRecordPoint) + Tap(12.5, kSampleResultsReplayPoint)), 780, &running);
    ASSERT_TRUE(ExitedCleanly(run)) << run.output;
    EXPECT_EQ(SummaryField(idle.output, "recording"), "-") << idle.output;
    EXPECT_EQ(SummaryField(run.output, "recording"), "bare") << run.output;
    EXPECT_EQ(SummaryField(run.output, "replays"), "0") << run.output;
    ASSERT_EQ(before.width, 1334);
    ASSERT_EQ(running.width, 1334);
    // The corner of the record button's box: the disc leaves it dark, the square fills it.
    const int corner[2]
        = {int(kSampleResultsRecordPoint[0] * 2.0f) - 30, int(kSampleResultsRecordPoint[1] * 2.0f) - 30};
    EXPECT_TRUE(Near(before.At(corner[0], corner[1]), kSampleResultsBackground));
    EXPECT_TRUE(Near(running.At(corner[0], corner[1]), kSampleResultsRecord));
}
