#include "Classes/Tests/PlayerRunTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <unistd.h>

// A level of the game played headless from a recorded touch script: the player started in the
// level with --level, its summary line read back, its frames written and compared.
namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// "<sha256>  <name>" of every frame in the folder, by name: two runs compare whole lists.
std::string FrameHashes(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string hashes;
    for (const std::string& name : names)
    {
        const std::string command = "cd '" + folder + "' && sha256sum '" + name + "'";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
        char line[256] = {};
        if (pipe == nullptr || std::fgets(line, sizeof(line), pipe.get()) == nullptr)
            return "sha256sum failed on " + name;
        hashes += line;
    }
    return hashes;
}

struct Summary
{
    std::string states;
    int deaths = -1;
    double levelTime = -1.0;
    long score = -1;
    std::string record;
    double bestTime = -1.0;
};

// The player's closing line "RadirPlayer: level W:L: states ..., deaths N, level time T s, scores
// B=S, record completed best T s".
bool ParseSummary(const std::string& output, Summary& summary)
{
    static const std::regex line("RadirPlayer: level 0:1: states ([0-9 -]+), deaths ([0-9]+), level time "
                                 "(-|[0-9.]+ s), scores (-|[a-z0-9._]+=([0-9]+)), record (-|(completed|open) best "
                                 "([0-9.]+) s)");
    std::smatch match;
    if (!std::regex_search(output, match, line))
        return false;
    summary.states = match[1];
    summary.deaths = std::stoi(match[2]);
    summary.levelTime = match[3] == "-" ? -1.0 : std::stod(match[3]);
    summary.score = match[5].matched ? std::stol(match[5]) : -1;
    summary.record = match[7].matched ? std::string(match[7]) : "-";
    summary.bestTime = match[8].matched ? std::stod(match[8]) : -1.0;
    return true;
}

class LevelPlay : public PlayerRunTest
{
protected:
    void SetUp() override
    {
        PlayerRunTest::SetUp();
        BuildData(SampleDataOptions {});
    }

    // The player in level 0:1 with the touch script, its save file in a folder of its own (fresh
    // progress each run) and its error output with the standard output.
    ChildResult Play(const std::string& touches, int frames, const std::vector<std::string>& extra = {},
        const std::string& level = "0:1")
    {
        std::vector<std::string> arguments {"--level", level, "--frames", std::to_string(frames), "--seed", "7"};
        if (!touches.empty())
            arguments.insert(arguments.end(), {"--touches", touches});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const std::string saves = m_Bundle + "/saves-" + std::to_string(m_Runs++);
        return RunPlayer(arguments, nullptr,
            [saves]
            {
                setenv("XDG_DATA_HOME", saves.c_str(), 1);
                dup2(STDOUT_FILENO, STDERR_FILENO);
            });
    }

    // The script with one line's time moved by `seconds`.
    std::string Shifted(const std::string& script, int line, double seconds)
    {
        std::istringstream lines(ReadFile(script));
        std::ostringstream shifted;
        std::string text;
        for (int index = 0; std::getline(lines, text); ++index)
        {
            if (index == line)
            {
                std::istringstream fields(text);
                double time = 0.0;
                std::string rest;
                fields >> time;
                std::getline(fields, rest);
                shifted << (time + seconds) << rest << "\n";
            }
            else
                shifted << text << "\n";
        }
        const std::string path = m_Bundle + "/shifted.txt";
        std::ofstream(path) << shifted.str();
        return path;
    }

    static std::string Script(const char* name) { return std::string(RADIR_LEVEL_TOUCHES_DIR) + "/" + name; }

    int m_Runs = 0;
};
} // namespace

// The finish script reaches the finish in state 4 on fresh progress: the record is completed with
// the level time as its best, and the score reported is that time in whole milliseconds. Run
// twice with the seed fixed, the frames are the same bytes; a touch a frame later changes them.
TEST_F(LevelPlay, TheFinishScriptCompletesTheLevelWithTheSameFramesEveryRun)
{
    const std::string finish = Script("level-finish-touches.txt");
    std::vector<std::string> hashes;
    for (const std::string& touches : {finish, finish, Shifted(finish, 2, 1.0 / 60.0)})
    {
        const std::string shots = m_Bundle + "/frames-" + std::to_string(hashes.size());
        const ChildResult run = Play(touches, 420, {"--screenshot-every", "30", "--screenshot-dir", shots});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        Summary summary;
        ASSERT_TRUE(ParseSummary(run.output, summary)) << run.output;
        EXPECT_EQ(summary.states, "1 4");
        EXPECT_EQ(summary.deaths, 0);
        EXPECT_EQ(summary.record, "completed");
        EXPECT_GT(summary.levelTime, 5.0);
        EXPECT_DOUBLE_EQ(summary.bestTime, summary.levelTime);
        EXPECT_EQ(summary.score, std::lround(summary.levelTime * 1000.0));
        size_t frames = 0;
        for (const auto& entry : std::filesystem::directory_iterator(shots))
        {
            ++frames;
            EXPECT_EQ(std::system(("pngcheck -q '" + entry.path().string() + "' > /dev/null").c_str()), 0)
                << entry.path();
        }
        EXPECT_EQ(frames, 14u);
        hashes.push_back(FrameHashes(shots));
    }
    EXPECT_EQ(hashes[0], hashes[1]) << "two runs of one script";
    EXPECT_NE(hashes[0], hashes[2]) << "the jump a frame later";
}

// Without the switch the runner dies at the second surface: the session fails once (state 3),
// the scene reloads after the fade and the next attempt begins playing again.
TEST_F(LevelPlay, TheDeathScriptFailsOnceAndRestartsPlaying)
{
    const ChildResult run = Play(Script("level-death-touches.txt"), 200);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Summary summary;
    ASSERT_TRUE(ParseSummary(run.output, summary)) << run.output;
    EXPECT_EQ(summary.states, "1 3 1");
    EXPECT_EQ(summary.deaths, 1);
    EXPECT_EQ(summary.record, "-");
    EXPECT_EQ(summary.score, -1);
}

// A level the catalog lacks, or whose scene the build list lacks, stops the player with one line
// and status 2 before any frame (no screenshot is written).
TEST_F(LevelPlay, ALevelThatCannotStartStopsBeforeTheFirstFrame)
{
    struct Case
    {
        const char* level;
        bool emptySceneList;
        const char* message;
    };
    const Case cases[] = {
        {"2:0", false, "RadirPlayer: --level 2:0: no world 2 (the catalog has 2)\n"},
        {"0:4", false, "RadirPlayer: --level 0:4: no level 4 in world 0 (it has 4)\n"},
        {"0:-1", false, "RadirPlayer: --level 0:-1: no level -1 in world 0 (it has 4)\n"},
        {"0:1", true, "RadirPlayer: --level 0:1: its scene 'Level1_1' is not in the build list\n"},
    };
    for (const Case& entry : cases)
    {
        SampleDataOptions options;
        options.emptySceneList = entry.emptySceneList;
        BuildData(options);
        const std::string shots = m_Bundle + "/refused";
        const ChildResult run = Play("", 5, {"--screenshot-every", "1", "--screenshot-dir", shots}, entry.level);
        EXPECT_EQ(run.exitCode, 2) << entry.level << "\n" << run.output;
        EXPECT_EQ(CountOccurrences(run.output, entry.message), 1u) << run.output;
        EXPECT_TRUE(std::filesystem::is_empty(shots)) << entry.level;
    }
}
