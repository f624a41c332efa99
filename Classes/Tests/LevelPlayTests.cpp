#include "Classes/Tests/PlayerRunTest.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"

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

// What a command prints on its standard output and error.
std::string CommandOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), &pclose);
    std::string output;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe.get()) != nullptr)
        output += buffer;
    return output;
}

// The number after "<name>" at the start of a line, or after "<name>:" anywhere in sox's
// column layout; NaN when there is none.
double NamedValue(const std::string& text, const std::string& name)
{
    const std::regex line("(^|\\n)\\s*" + name + ":?\\s+(-?[0-9.]+)");
    std::smatch match;
    return std::regex_search(text, match, line) ? std::stod(match[2]) : std::nan("");
}

uint32_t BigEndian(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | uint8_t(bytes[at + i]);
    return value;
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

// The player's closing line "RadirPlayer: level W:L: states ..., deaths N (rules), level time T s,
// scores B=S, record completed best T s goals G".
bool ParseSummary(const std::string& output, Summary& summary)
{
    static const std::regex line("RadirPlayer: level 0:1: states ([0-9 -]+), deaths ([0-9]+)(?: \\([a-z, ]+\\))?, level time "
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
    // The game's data as the builder program writes it: locked to landscape.
    static SampleDataOptions GameData()
    {
        SampleDataOptions options;
        options.landscape = true;
        return options;
    }

    void SetUp() override
    {
        PlayerRunTest::SetUp();
        BuildData(GameData());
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

    // The runner is drawn as a square: the turned screen's camera takes its landscape shape and
    // the whole frame is drawn (no strip left black at the side).
    static void ExpectSquareRunner(const std::string& path)
    {
        ScenePixels image;
        ASSERT_TRUE(DecodeScreenshot(path, image)) << path;
        int left = image.width, right = -1, top = image.height, bottom = -1;
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column)
            {
                const uint8_t* pixel = image.At(column, row);
                // The runner's tint (0.9, 0.3, 0.2).
                if (std::abs(pixel[0] - 230) <= 3 && std::abs(pixel[1] - 77) <= 3 && std::abs(pixel[2] - 51) <= 3)
                {
                    left = std::min(left, column);
                    right = std::max(right, column);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
            }
        ASSERT_GE(right, left) << "no runner in " << path;
        EXPECT_NEAR(right - left, bottom - top, 2) << path;
        const uint8_t* corner = image.At(image.width - 1, image.height / 2);
        EXPECT_GT(corner[0] + corner[1] + corner[2], 0) << "the frame's right edge is drawn";
    }

    static std::string Script(const char* name) { return std::string(RADIR_LEVEL_TOUCHES_DIR) + "/" + name; }

    int m_Runs = 0;
};
} // namespace

// The finish script reaches the finish in state 4 on fresh progress: the record is completed with
// the level time as its best, and the score reported is that time in whole milliseconds. Run
// twice with the seed fixed, the frames are the same bytes; a jump two frames later changes them
// (one frame may fall in the same physics step).
TEST_F(LevelPlay, TheFinishScriptCompletesTheLevelWithTheSameFramesEveryRun)
{
    const std::string finish = Script("level-finish-touches.txt");
    std::vector<std::string> hashes;
    for (const std::string& touches : {finish, finish, Shifted(finish, 0, 2.0 / 60.0)})
    {
        const std::string shots = m_Bundle + "/frames-" + std::to_string(hashes.size());
        const ChildResult run = Play(touches, 480, {"--screenshot-every", "30", "--screenshot-dir", shots});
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
            // The portrait stand-in screen turned for the landscape game: 1334 x 750 pixels.
            const std::string png = ReadFile(entry.path().string());
            ASSERT_GE(png.size(), 24u);
            EXPECT_EQ(BigEndian(png, 16), 1334u) << entry.path();
            EXPECT_EQ(BigEndian(png, 20), 750u) << entry.path();
            EXPECT_EQ(std::system(("pngcheck -q '" + entry.path().string() + "' > /dev/null").c_str()), 0)
                << entry.path();
        }
        EXPECT_EQ(frames, 16u);
        ExpectSquareRunner(shots + "/frame-000030.png");
        hashes.push_back(FrameHashes(shots));
    }
    EXPECT_EQ(hashes[0], hashes[1]) << "two runs of one script";
    EXPECT_NE(hashes[0], hashes[2]) << "the first jump two frames later";
}

// The level's sounds mixed for real and read back by programs of their own: Python's wave module
// finds the jump cue's tone from the jump's frame (within one mixer block) and the music under it
// at the music volume; sox finds the cue's frequency and sees nothing of it before the jump.
TEST_F(LevelPlay, TheMixHoldsTheJumpCueFromTheJumpsFrameOverTheMusic)
{
    const std::string wav = m_Bundle + "/mix.wav";
    const ChildResult run = Play(Script("level-finish-touches.txt"), 180, {"--audio-wav", wav});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string tone = CommandOutput("python3 '" RADIR_WAV_TONE_SCRIPT "' '" + wav + "' "
        + std::to_string(kSampleJumpTone.frequency) + " " + std::to_string(kSampleMusicTone.frequency));
    const double rate = NamedValue(tone, "rate");
    const double onset = NamedValue(tone, "onset");
    ASSERT_EQ(rate, 44100.0) << tone;
    // The level's frames come at the display's 60 Hz and the mix keeps pace: the cue starts within
    // one block of the default 1024 frames after the frame that played it (the onset is found to
    // a window step, so it may read a little early).
    const double frame = std::floor(onset * 60.0 + 0.05) / 60.0;
    EXPECT_GT(onset - frame, -0.001) << tone;
    EXPECT_LT(onset - frame, 1024.0 / rate) << tone;
    // That frame is the one that took the first jump touch (1.61 s on the script's clock).
    EXPECT_NEAR(frame, 1.61, 1.0 / 30.0) << tone;
    // The jump cue plays at 0.4 of the effects volume (1), the music at the music volume (0.4).
    EXPECT_NEAR(NamedValue(tone, "cue"), 0.4 * kSampleSoundBankAmplitude, 0.005) << tone;
    EXPECT_NEAR(NamedValue(tone, "frequency"), kSampleJumpTone.frequency, 2.0) << tone;
    EXPECT_NEAR(NamedValue(tone, "music_before"), 0.4 * kSampleSoundBankAmplitude, 0.005) << tone;
    EXPECT_NEAR(NamedValue(tone, "music_after"), 0.4 * kSampleSoundBankAmplitude, 0.005) << tone;

    // sox: the cue's band holds nothing before the jump and the cue's sine (RMS amplitude / sqrt 2)
    // after it; above the music its rough frequency is the cue's.
    const std::string band = "sinc " + std::to_string(kSampleJumpTone.frequency - 300.0) + "-"
        + std::to_string(kSampleJumpTone.frequency + 300.0);
    const std::string sox = "sox '" + wav + "' -n remix 1 ";
    const std::string before = CommandOutput(sox + band + " trim 0.5 " + std::to_string(onset - 0.6) + " stats");
    const std::string after = CommandOutput(sox + band + " trim " + std::to_string(onset + 0.03) + " 0.15 stats");
    const std::string rough
        = CommandOutput(sox + "highpass 800 highpass 800 trim " + std::to_string(onset + 0.03) + " 0.15 stat");
    EXPECT_LT(NamedValue(before, "RMS lev dB"), -60.0) << before;
    EXPECT_NEAR(
        NamedValue(after, "RMS lev dB"), 20.0 * std::log10(0.4 * kSampleSoundBankAmplitude / std::sqrt(2.0)), 0.5)
        << after;
    EXPECT_NEAR(NamedValue(rough, "Rough\\s+frequency"), kSampleJumpTone.frequency, 0.03 * kSampleJumpTone.frequency)
        << rough;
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
        SampleDataOptions options = GameData();
        options.emptySceneList = entry.emptySceneList;
        BuildData(options);
        const std::string shots = m_Bundle + "/refused";
        const ChildResult run = Play("", 5, {"--screenshot-every", "1", "--screenshot-dir", shots}, entry.level);
        EXPECT_EQ(run.exitCode, 2) << entry.level << "\n" << run.output;
        EXPECT_EQ(CountOccurrences(run.output, entry.message), 1u) << run.output;
        EXPECT_TRUE(std::filesystem::is_empty(shots)) << entry.level;
    }
}

// The scripts' points are of the landscape view (667 x 375 points): each began touch lies on the
// half its role needs (finger 0 taps on the left, colour half; finger 1 holds on the right, jump
// half) and below the top margin, so turning the screen cannot move a touch to the other half.
TEST_F(LevelPlay, TheScriptsTouchesFallOnTheirHalvesOfTheLandscapeView)
{
    constexpr double kWidth = 667.0;
    constexpr double kHeight = 375.0;
    constexpr double kTopMargin = 20.0; // the game's 40 pixels at 2 pixels a point
    std::vector<std::string> names = {"level-finish-touches.txt", "level-death-touches.txt"};
    for (const auto& entry : std::filesystem::directory_iterator(Script("Levels")))
        if (entry.path().extension() == ".txt")
            names.push_back("Levels/" + entry.path().filename().string());
    EXPECT_GT(names.size(), 8u);
    for (const std::string& name : names)
    {
        std::istringstream lines(ReadFile(Script(name.c_str())));
        std::string line;
        int began = 0;
        while (std::getline(lines, line))
        {
            std::istringstream fields(line);
            double seconds = 0.0, x = 0.0, y = 0.0;
            int finger = 0;
            std::string phase;
            ASSERT_TRUE(fields >> seconds >> finger >> phase >> x >> y) << name << ": " << line;
            EXPECT_TRUE(x >= 0.0 && x < kWidth && y > kTopMargin && y < kHeight) << name << ": " << line;
            if (phase != "began")
                continue;
            ++began;
            EXPECT_EQ(x <= kWidth / 2.0, finger == 0) << name << ": " << line;
        }
        EXPECT_GT(began, 0) << name;
    }
}
