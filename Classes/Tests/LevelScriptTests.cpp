#include "Classes/Tests/PlayerRunTest.h"
#include "Classes/Tests/SampleFramePixels.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

// Every level of the game's catalog played headless from its shipped touch scripts
// (Tools/SampleDataBuilder/Levels): the finish script completes it in its predicted time with
// its medals and goals, each death script dies by its rule, the challenge run earns goal C.
namespace
{
struct DeathScript
{
    const char* name; // Levels/<scene>-death-<name>.txt
    int frames;       // a little past the death
    const char* rule; // the rule of the first death, as the play summary names it
};

struct LevelScripts
{
    int world;
    int level;
    float time; // predicted level time of the finish script, seconds
    int medals;
    const char* goals; // of the saved record after the finish run on fresh progress
    std::vector<DeathScript> deaths;
};

void PrintTo(const LevelScripts& level, std::ostream* out)
{
    *out << "level " << level.world << ":" << level.level;
}

const LevelScripts kLevels[] = {
    {0, 0, 6.740f, 3, "-", {{"fall", 150, "fall"}, {"colour", 280, "colour"}, {"switch", 200, "switch"}}},
    {0, 1, 7.580f, 2, "AB", {{"seam", 150, "seam"}, {"colour", 190, "colour"}, {"switch", 190, "switch"}}},
    {0, 2, 8.200f, 3, "AB", {{"fall", 150, "fall"}, {"switch", 70, "switch"}, {"colour", 350, "colour"}}},
    {0, 3, 9.040f, 3, "AB",
        {{"uncoloured", 110, "uncoloured"}, {"fall", 180, "fall"}, {"colour", 320, "colour"}, {"switch", 70, "switch"}}},
    {1, 0, 10.620f, 3, "AB", {{"fall", 170, "fall"}, {"colour", 190, "colour"}, {"switch", 90, "switch"}}},
    {1, 1, 9.860f, 3, "AB",
        {{"seam", 150, "seam"}, {"colour", 170, "colour"}, {"switch", 90, "switch"}, {"uncoloured", 200, "uncoloured"},
            {"fall", 250, "fall"}}},
};

struct PlayedLevel
{
    std::string states;
    int deaths = -1;
    std::string rules;
    double levelTime = -1.0;
    std::string record;
    double bestTime = -1.0;
    std::string goals;
};

// "RadirPlayer: level W:L: states ..., deaths N[ (rules)], level time T s, scores ..., record
// completed best T s goals G".
bool ParsePlayed(const std::string& output, const std::string& level, PlayedLevel& played)
{
    const std::regex line("RadirPlayer: level " + level
        + ": states ([0-9 -]+), deaths ([0-9]+)( \\(([a-z, ]+)\\))?, level time (-|[0-9.]+ s), scores [^,]*, "
          "record (-|(completed|open) best ([0-9.]+) s goals ([A-C-]+))");
    std::smatch match;
    if (!std::regex_search(output, match, line))
        return false;
    played.states = match[1];
    played.deaths = std::stoi(match[2]);
    played.rules = match[4];
    played.levelTime = match[5] == "-" ? -1.0 : std::stod(match[5]);
    played.record = match[7].matched ? std::string(match[7]) : "-";
    played.bestTime = match[8].matched ? std::stod(match[8]) : -1.0;
    played.goals = match[9];
    return true;
}

const SampleLevel& CatalogLevel(int world, int level)
{
    return GetSampleCatalogWorlds()[size_t(world)][size_t(level)];
}

int MedalsFor(const SampleLevel& level, double time)
{
    return time <= level.goldTime ? 3 : time <= level.silverTime ? 2 : 1;
}

std::string LevelName(int world, int level)
{
    return std::to_string(world) + ":" + std::to_string(level);
}

class LevelScriptPlay : public PlayerRunTest
{
protected:
    void SetUp() override
    {
        PlayerRunTest::SetUp();
        SampleDataOptions options;
        options.landscape = true;
        BuildData(options);
    }

    static std::string Script(int world, int level, const std::string& kind)
    {
        return std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Levels/" + CatalogLevel(world, level).sceneName + "-" + kind
            + ".txt";
    }

    // The player in the level, its save file in the folder `saves` names (a new one per name). The
    // summary is on the standard output; the error output stays apart, where the child runner
    // tells a crash of the leak checker's tracer at exit (and runs the child again).
    ChildResult Play(int world, int level, const std::string& touches, int frames, const std::string& saves,
        const std::vector<std::string>& extra = {}, const std::string& language = "")
    {
        std::vector<std::string> arguments {"--level", LevelName(world, level), "--frames", std::to_string(frames),
            "--seed", "7", "--touches", touches};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const std::string folder = m_Bundle + "/saves-" + saves;
        std::vector<std::string> environment {"XDG_DATA_HOME=" + folder};
        if (!language.empty())
            environment.push_back("LANGUAGE=" + language);
        return RunPlay(arguments, environment);
    }

    // The finish script's first `frames` frames on fresh progress, a screenshot every `every`
    // (in `language` when given); the folder of the frames.
    std::string FinishFrames(int world, int level, int frames, int every, const std::string& language = "")
    {
        const std::string shots = m_Bundle + "/frames-" + LevelName(world, level) + language;
        const ChildResult run = Play(world, level, Script(world, level, "finish"), frames, "frames" + language,
            {"--screenshot-every", std::to_string(every), "--screenshot-dir", shots}, language);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("NullReferenceException"), std::string::npos) << run.output;
        return shots;
    }

    static ScenePixels Frame(const std::string& shots, int frame)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/frame-%06d.png", frame);
        ScenePixels image;
        EXPECT_TRUE(DecodeScreenshot(shots + name, image)) << shots + name;
        return image;
    }

    // The finish script on the progress in `saves`; the summary of the run.
    PlayedLevel Finish(int world, int level, const std::string& kind, float time, const std::string& saves)
    {
        // A second and a half of frames to spare: an area's slower time scale stretches the frames a
        // level takes without changing its level time.
        const ChildResult run = Play(world, level, Script(world, level, kind), int(time * 60.0f) + 90, saves);
        PlayedLevel played;
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(ParsePlayed(run.output, LevelName(world, level), played)) << run.output;
        return played;
    }
};

class EachLevel : public LevelScriptPlay, public testing::WithParamInterface<LevelScripts>
{
};
} // namespace

// The finish script completes the level on fresh progress in its predicted time (to a frame),
// earning the medals the catalog's times give it and the goals its pickups give; each death
// script dies first by its rule, before any checkpoint, so the attempt fails (state 3).
TEST_P(EachLevel, ItsScriptsFinishInThePredictedTimeAndDieByTheirRules)
{
    const LevelScripts& level = GetParam();
    const SampleLevel& entry = CatalogLevel(level.world, level.level);
    const PlayedLevel finished = Finish(level.world, level.level, "finish", level.time, "finish");
    EXPECT_EQ(finished.states, "1 4") << entry.sceneName;
    EXPECT_EQ(finished.deaths, 0) << entry.sceneName;
    EXPECT_NEAR(finished.levelTime, level.time, 1.5 / 60.0) << entry.sceneName;
    EXPECT_EQ(MedalsFor(entry, finished.levelTime), level.medals) << entry.sceneName;
    EXPECT_EQ(finished.record, "completed") << entry.sceneName;
    EXPECT_DOUBLE_EQ(finished.bestTime, finished.levelTime) << entry.sceneName;
    EXPECT_EQ(finished.goals, entry.isSpecial ? "-" : level.goals) << entry.sceneName;

    for (const DeathScript& death : level.deaths)
    {
        const std::string name = std::string("death-") + death.name;
        const ChildResult run = Play(level.world, level.level, Script(level.world, level.level, name), death.frames, name);
        PlayedLevel played;
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(ParsePlayed(run.output, LevelName(level.world, level.level), played)) << run.output;
        EXPECT_EQ(played.states.substr(0, 3), "1 3") << entry.sceneName << " " << name;
        EXPECT_GE(played.deaths, 1) << entry.sceneName << " " << name;
        EXPECT_EQ(played.rules.substr(0, played.rules.find(',')), death.rule) << entry.sceneName << " " << name;
        EXPECT_EQ(played.record, "-") << entry.sceneName << " " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalog, EachLevel, testing::ValuesIn(kLevels),
    [](const testing::TestParamInfo<LevelScripts>& info)
    { return std::string(CatalogLevel(info.param.world, info.param.level).sceneName); });

// Between them the death scripts make every death rule of the runner happen.
TEST(LevelScriptTable, EveryDeathRuleHappensInSomeLevel)
{
    std::set<std::string> rules;
    for (const LevelScripts& level : kLevels)
        for (const DeathScript& death : level.deaths)
            rules.insert(death.rule);
    EXPECT_EQ(rules, (std::set<std::string> {"colour", "fall", "seam", "switch", "uncoloured"}));
}

// A level's lock opens by playing the levels before it: the goals their finish runs save (and
// the challenge run's goal C on Level1_1) reach each level's `goalsRequired`.
TEST(LevelScriptTable, EachLockOpensWithTheGoalsOfTheLevelsBeforeIt)
{
    size_t goals = 0;
    for (const LevelScripts& level : kLevels)
    {
        const SampleLevel& entry = CatalogLevel(level.world, level.level);
        EXPECT_LE(entry.goalsRequired, int(goals)) << entry.sceneName;
        EXPECT_LT(entry.goldTime, entry.silverTime) << entry.sceneName;
        if (std::string(level.goals) != "-")
            goals += std::string(level.goals).size();
        if (level.world == 0 && level.level == 1)
            ++goals; // the challenge run's C
    }
}

// Goal C: the challenge script taps no colour switch. On fresh progress the bridge's tag swap
// holds, so the runner meets a surface of the other colour and dies there; once the record holds
// goals A and B with the completion (the finish run), the attempt restores the swap, the bridge
// takes its own colour and the same script finishes, earning C, with the boost pickup that the
// record's two goals show.
TEST_F(LevelScriptPlay, TheChallengeRunEarnsGoalCOnceTheRecordHoldsAAndB)
{
    const ChildResult fresh = Play(0, 1, Script(0, 1, "challenge"), 190, "fresh");
    PlayedLevel died;
    ASSERT_TRUE(ParsePlayed(fresh.output, "0:1", died)) << fresh.output;
    EXPECT_EQ(died.states.substr(0, 3), "1 3");
    EXPECT_EQ(died.rules.substr(0, died.rules.find(',')), "colour");

    const PlayedLevel first = Finish(0, 1, "finish", 7.58f, "progress");
    EXPECT_EQ(first.goals, "AB");
    const PlayedLevel challenge = Finish(0, 1, "challenge", 7.50f, "progress");
    EXPECT_EQ(challenge.states, "1 4");
    EXPECT_EQ(challenge.deaths, 0);
    EXPECT_EQ(challenge.goals, "ABC");
    EXPECT_NEAR(challenge.levelTime, 7.50, 1.5 / 60.0);
    EXPECT_EQ(MedalsFor(CatalogLevel(0, 1), challenge.levelTime), 3) << "the boost beats the gold time";
    EXPECT_DOUBLE_EQ(challenge.bestTime, challenge.levelTime) << "the better time is kept";
}

// The levels look different from their first frame on.
TEST_F(LevelScriptPlay, EachLevelsFirstFrameDiffersFromTheOthers)
{
    std::vector<std::string> frames;
    for (const LevelScripts& level : kLevels)
    {
        const std::string shots = m_Bundle + "/first-" + LevelName(level.world, level.level);
        const ChildResult run = Play(level.world, level.level, Script(level.world, level.level, "finish"), 1,
            "first", {"--screenshot-every", "1", "--screenshot-dir", shots});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::ifstream file(shots + "/frame-000001.png", std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        ASSERT_FALSE(bytes.str().empty()) << shots;
        for (size_t other = 0; other < frames.size(); ++other)
            EXPECT_NE(bytes.str(), frames[other]) << LevelName(level.world, level.level) << " and level " << other;
        frames.push_back(bytes.str());
    }
}

namespace
{
// The colours of the level parts the tests below look for, as the frames hold them.
constexpr uint8_t kSceneryBytes[3] = {242, 140, 38}; // the barrier's arm, the wheel
constexpr uint8_t kLightBytes[3] = {242, 230, 179};  // surfaces of colour mode 1
constexpr int kHudBottom = 80;                       // the HUD's strip is above this row

bool IsColour(const uint8_t* pixel, const uint8_t (&colour)[3], int tolerance = 12)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - int(colour[c])) > tolerance)
            return false;
    return true;
}

// The pixels of the colour below the HUD's strip: their bounds and the top row's middle.
struct ColourPatch
{
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    double topMiddle = 0.0;

    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }

    // A square turned by 0 to 90 degrees (counter-clockwise) has its top corner this far along its
    // bounds' width: cos / (cos + sin) of the turn.
    double SquareTurn() const
    {
        const double along = (topMiddle - left + 0.5) / Width();
        return std::atan(1.0 / along - 1.0) * 180.0 / M_PI;
    }
};

ColourPatch PatchOf(const ScenePixels& image, const uint8_t (&colour)[3], int tolerance = 12)
{
    ColourPatch patch;
    int topCount = 0;
    for (int row = kHudBottom; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
        {
            if (!IsColour(image.At(column, row), colour, tolerance))
                continue;
            if (row < patch.top)
            {
                patch.topMiddle = 0.0;
                topCount = 0;
            }
            ++patch.count;
            patch.left = std::min(patch.left, column);
            patch.right = std::max(patch.right, column);
            patch.top = std::min(patch.top, row);
            patch.bottom = std::max(patch.bottom, row);
            if (row == patch.top)
                patch.topMiddle += (column - patch.topMiddle) / ++topCount;
        }
    return patch;
}

// The runs of the colour along a row, as [first, end) columns.
std::vector<std::pair<int, int>> RunsOf(const ScenePixels& image, int row, const uint8_t (&colour)[3])
{
    std::vector<std::pair<int, int>> runs;
    for (int column = 0; column < image.width; ++column)
    {
        const bool inside = IsColour(image.At(column, row), colour);
        if (inside && (runs.empty() || runs.back().second != column))
            runs.push_back({column, column + 1});
        else if (inside)
            runs.back().second = column + 1;
    }
    return runs;
}

// The pixels of the hint's line under the HUD's strip that are brighter than the sky beside it.
int HintPixels(const ScenePixels& image, std::string* pixels = nullptr)
{
    const uint8_t* sky = image.At(5, 300);
    const int skyBrightness = sky[0] + sky[1] + sky[2];
    int count = 0;
    for (int row = 95; row < 170; ++row)
        for (int column = 250; column < image.width - 250; ++column)
        {
            const uint8_t* pixel = image.At(column, row);
            count += pixel[0] + pixel[1] + pixel[2] > skyBrightness + 60;
            if (pixels != nullptr)
                pixels->append(reinterpret_cast<const char*>(pixel), 3);
        }
    return count;
}
} // namespace

// Level1_1's barrier hangs across the way at the start, swings up as the runner comes within its
// range and stays up once the runner has passed its hinge.
TEST_F(LevelScriptPlay, TheBarrierLiftsAsTheRunnerComesAndStaysUp)
{
    const std::string shots = FinishFrames(0, 1, 150, 30);
    const ColourPatch hanging = PatchOf(Frame(shots, 30), kSceneryBytes);
    ASSERT_GT(hanging.count, 0);
    EXPECT_GT(hanging.Height(), 5 * hanging.Width()) << "hanging down before the runner is in range";
    const ColourPatch lifted = PatchOf(Frame(shots, 120), kSceneryBytes);
    const ColourPatch later = PatchOf(Frame(shots, 150), kSceneryBytes);
    EXPECT_GT(lifted.Width(), 5 * lifted.Height()) << "level once the runner is past";
    EXPECT_NEAR(later.Width(), lifted.Width(), 2) << "still level";
    EXPECT_NEAR(later.Height(), lifted.Height(), 2) << "still level";
}

namespace
{
// Level1_1's runner in colour mode 2, and as its mirror shows it: mixed three tenths of the way
// to the glass's grey (0.5, 0.56, 0.66).
constexpr uint8_t kMode2RunnerBytes[3] = {102, 77, 178};
constexpr uint8_t kReflectedRunnerBytes[3] = {110, 97, 175};
} // namespace

// Level1_1's mirror stands four units behind the dark stretch: rolling past it, the runner sees
// itself in the glass, further off: eight units behind it, seen from twelve in front, the
// reflection is three fifths its size (the half-size texture's blur takes a tenth off the core
// of one colour) and nearer the middle of the view, which lies above and ahead of the runner.
// Before the mirror nothing shows in that colour.
TEST_F(LevelScriptPlay, TheMirrorShowsTheRunnerRollingPastIt)
{
    const std::string shots = FinishFrames(0, 1, 360, 10);
    EXPECT_EQ(PatchOf(Frame(shots, 230), kReflectedRunnerBytes, 4).count, 0) << "before the mirror";
    for (int frame : {320, 340, 360})
    {
        const ScenePixels image = Frame(shots, frame);
        const ColourPatch runner = PatchOf(image, kMode2RunnerBytes, 4);
        const ColourPatch reflection = PatchOf(image, kReflectedRunnerBytes, 4);
        ASSERT_GT(runner.count, 1000) << frame;
        ASSERT_GT(reflection.count, 250) << "frame " << frame;
        // Sizes by area: a stray pixel of the colour in the mirrored trail widens a bounding box.
        EXPECT_NEAR(std::sqrt(double(reflection.count) / runner.count), 0.5, 0.1) << frame;
        EXPECT_GT(reflection.right, runner.right) << "ahead, frame " << frame;
        EXPECT_LT(reflection.bottom, runner.bottom) << "above, frame " << frame;
    }
}

// Level1_3's wheel turns 90 degrees a second with the level time once it is on screen: a third of a
// second turns it by 30 degrees.
TEST_F(LevelScriptPlay, TheWheelTurnsWithTheLevelTimeWhileOnScreen)
{
    const std::string shots = FinishFrames(0, 3, 400, 20);
    const ColourPatch before = PatchOf(Frame(shots, 380), kSceneryBytes);
    const ColourPatch after = PatchOf(Frame(shots, 400), kSceneryBytes);
    ASSERT_GT(before.count, 1000);
    ASSERT_GT(after.count, 1000);
    const double turn = std::fmod(after.SquareTurn() - before.SquareTurn() + 90.0, 90.0);
    EXPECT_NEAR(turn, 30.0, 3.0) << before.SquareTurn() << " then " << after.SquareTurn();
}

// Level2_2's camera draws a vignette over each frame it renders (its screen blit, under the HUD):
// on the sky below the HUD's strip the left edge is darker than the middle, the more so nearer
// the corner. Level1_1 draws none: its sky is one colour across.
TEST_F(LevelScriptPlay, Level2_2sViewDarkensTowardItsCorners)
{
    const auto brightness = [](const ScenePixels& image, int column, int row)
    {
        const uint8_t* pixel = image.At(column, row);
        return pixel[0] + pixel[1] + pixel[2];
    };
    const ScenePixels plain = Frame(FinishFrames(0, 1, 1, 1), 1);
    EXPECT_NEAR(brightness(plain, 2, 100), brightness(plain, 667, 100), 3);
    const ScenePixels image = Frame(FinishFrames(1, 1, 1, 1), 1);
    const int middle = brightness(image, 667, 100);
    EXPECT_LT(brightness(image, 2, 100), 0.7 * middle);
    EXPECT_LT(brightness(image, 2, 100), brightness(image, 2, 200) - 10) << "darker toward the corner";
    EXPECT_LT(brightness(image, 2, 200), middle - 10);
    EXPECT_NEAR(brightness(image, 500, 100), middle, 3) << "clear over the middle of the view";
}

namespace
{
// The scenery's own colours (Level1_2's mast and chain).
constexpr uint8_t kLampBytes[3] = {217, 204, 140};    // the mast's lamp, the chain's lamp
constexpr uint8_t kPennantBytes[3] = {158, 107, 128}; // the pennants the mast hangs out
constexpr uint8_t kLinkBytes[3] = {77, 84, 102};      // the mast, the chain's links
} // namespace

// Level1_2's mast answers the first tap (1.55 s): a pennant taken from the scene's object pool
// hangs at its top and goes back to the pool 0.6 s later (the mast still on screen), and the
// lamp on top grows to one and a half times its size (its area 2.25 times) and stays so.
TEST_F(LevelScriptPlay, AMastsTapHangsAPooledPennantThatGoesBackAfterItsDelay)
{
    const std::string shots = FinishFrames(0, 2, 150, 5);
    EXPECT_EQ(PatchOf(Frame(shots, 90), kPennantBytes).count, 0) << "before the tap";
    EXPECT_GT(PatchOf(Frame(shots, 100), kPennantBytes).count, 1000) << "hung out at the tap";
    EXPECT_GT(PatchOf(Frame(shots, 130), kPennantBytes).count, 1000) << "within its 0.6 s";
    EXPECT_EQ(PatchOf(Frame(shots, 140), kPennantBytes).count, 0) << "back in the pool";
    const ColourPatch lamp = PatchOf(Frame(shots, 90), kLampBytes);
    ASSERT_GT(lamp.count, 200);
    EXPECT_NEAR(double(PatchOf(Frame(shots, 100), kLampBytes).count) / lamp.count, 2.25, 0.3) << "enlarged";
    EXPECT_NEAR(double(PatchOf(Frame(shots, 140), kLampBytes).count) / lamp.count, 2.25, 0.3) << "still enlarged";
}

// Level1_2's lamp over the spring board hangs on a chain from a fixed point and sways with the
// runner's x: between two frames a third of a second apart it moves across under the chain's top.
TEST_F(LevelScriptPlay, TheChainedLampSwaysUnderItsFixedTop)
{
    const std::string shots = FinishFrames(0, 2, 240, 20);
    const auto lampFromTop = [&](int frame)
    {
        const ScenePixels image = Frame(shots, frame);
        const ColourPatch lamp = PatchOf(image, kLampBytes);
        const ColourPatch chain = PatchOf(image, kLinkBytes);
        EXPECT_GT(lamp.count, 500) << frame;
        EXPECT_GT(chain.count, 300) << frame;
        EXPECT_LT(chain.top, lamp.top) << "the chain above the lamp, frame " << frame;
        return (lamp.left + lamp.right) / 2.0 - chain.topMiddle;
    };
    const double before = lampFromTop(220);
    const double after = lampFromTop(240);
    EXPECT_GT(std::fabs(after - before), 30.0) << before << " then " << after;
}

// Level2_1's swinging platform sleeps where it was built (two units past the Light ground's edge)
// until the runner comes within four units of it; awake, it swings with the level time.
TEST_F(LevelScriptPlay, TheSwingSleepsUntilTheRunnerNearsIt)
{
    const std::string shots = FinishFrames(1, 0, 440, 10);
    // The gap between the Light ground's end and the platform, in units (the platform is three wide).
    const auto gap = [&](int frame)
    {
        const ScenePixels image = Frame(shots, frame);
        int groundTop = kHudBottom;
        while (groundTop < image.height && !IsColour(image.At(30, groundTop), kLightBytes))
            ++groundTop;
        const std::vector<std::pair<int, int>> runs = RunsOf(image, groundTop + 10, kLightBytes);
        if (runs.size() < 2 || runs[1].second == image.width)
            return -1.0; // the platform not wholly on screen
        return 3.0 * (runs[1].first - runs[0].second) / (runs[1].second - runs[1].first);
    };
    EXPECT_NEAR(gap(380), 2.0, 0.06) << "asleep";
    EXPECT_NEAR(gap(390), 2.0, 0.06) << "asleep";
    const double awake = gap(420);
    EXPECT_GT(awake, 0.0);
    EXPECT_GT(std::fabs(gap(440) - awake), 0.1) << "swinging";
}

// The Intro's last stretch shows its hint from the string table of the player's language: none
// before it, the English and the German text in it.
TEST_F(LevelScriptPlay, TheIntrosLastStretchShowsItsHintInThePlayersLanguage)
{
    std::string texts[2];
    const char* languages[2] = {"en", "de"};
    for (int i = 0; i < 2; ++i)
    {
        const std::string shots = FinishFrames(0, 0, 420, 210, languages[i]);
        EXPECT_EQ(HintPixels(Frame(shots, 210)), 0) << languages[i] << ": before the stretch";
        EXPECT_GT(HintPixels(Frame(shots, 420), &texts[i]), 2000) << languages[i] << ": in the stretch";
    }
    EXPECT_NE(texts[0], texts[1]) << "each language's own text";
}
