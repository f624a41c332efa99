#include "Classes/Tests/PlayerRunTest.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"

#include <cmath>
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
        const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> arguments {"--level", LevelName(world, level), "--frames", std::to_string(frames),
            "--seed", "7", "--touches", touches};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const std::string folder = m_Bundle + "/saves-" + saves;
        return RunPlayer(arguments, nullptr,
            [folder] { setenv("XDG_DATA_HOME", folder.c_str(), 1); });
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
