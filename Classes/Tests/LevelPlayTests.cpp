#include "Classes/Tests/GameRunChecks.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Materials/Shader.h"
#include "Tools/SampleDataBuilder/SampleSoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

// A level of the game played headless from a recorded touch script: the player started in the
// level with --level, its summary line read back, its frames written and compared.
namespace
{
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

// The animator's ring round the runner in the air: white at alpha 0.35 over the sky.
constexpr int kAirRing[3] = {164, 205, 238};

int CountColour(const ScenePixels& image, const int (&colour)[3], int top = 0, int tolerance = 4)
{
    int count = 0;
    for (int row = top; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
        {
            const uint8_t* pixel = image.At(column, row);
            count += std::abs(pixel[0] - colour[0]) <= tolerance && std::abs(pixel[1] - colour[1]) <= tolerance
                && std::abs(pixel[2] - colour[2]) <= tolerance;
        }
    return count;
}

// Sky whitened by something pale over it (the sky's colour part of the way to white), not the
// pale zone marker (the colour switch gate), which is of one colour.
bool WhitenedSky(const uint8_t* pixel)
{
    if (std::abs(pixel[0] - 192) <= 3 && std::abs(pixel[1] - 220) <= 3 && std::abs(pixel[2] - 244) <= 3)
        return false;
    const double a = (pixel[0] - 115) / 140.0;
    return a > 0.05 && a < 0.95 && std::abs(pixel[1] - (178 + 77 * a)) <= 3 && std::abs(pixel[2] - (230 + 25 * a)) <= 3;
}

// The whitened sky of rows [top, bottom): how much, its topmost row, its leftmost and rightmost
// columns and its mean column (the image's height, its width and -1 without any).
struct Whitened
{
    int count = 0, top = 0, left = 0, right = -1;
    double column = -1.0;
};

Whitened WhitenedIn(const ScenePixels& image, int top, int bottom)
{
    Whitened whitened {0, image.height, image.width, -1, -1.0};
    double columns = 0.0;
    for (int row = top; row < bottom; ++row)
        for (int column = 0; column < image.width; ++column)
            if (WhitenedSky(image.At(column, row)))
            {
                ++whitened.count;
                whitened.top = std::min(whitened.top, row);
                whitened.left = std::min(whitened.left, column);
                whitened.right = std::max(whitened.right, column);
                columns += column;
            }
    if (whitened.count > 0)
        whitened.column = columns / whitened.count;
    return whitened;
}

// The box round the pixels of a colour (within 3 of each byte) from row `top` down, and their
// number; right < left without any.
struct ColourBox
{
    int left = 0, right = -1, top = 0, bottom = -1, count = 0;
};

ColourBox BoxOf(const ScenePixels& image, const int (&colour)[3], int firstRow = 0)
{
    ColourBox box {image.width, -1, image.height, -1, 0};
    for (int row = firstRow; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
        {
            const uint8_t* pixel = image.At(column, row);
            if (std::abs(pixel[0] - colour[0]) <= 3 && std::abs(pixel[1] - colour[1]) <= 3
                && std::abs(pixel[2] - colour[2]) <= 3)
            {
                box.left = std::min(box.left, column);
                box.right = std::max(box.right, column);
                box.top = std::min(box.top, row);
                box.bottom = std::max(box.bottom, row);
                ++box.count;
            }
        }
    return box;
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
    // `saves` names a save folder that runs share (a folder of the run's own without), `language`
    // the player's language list (the system's without).
    ChildResult Play(const std::string& touches, int frames, const std::vector<std::string>& extra = {},
        const std::string& level = "0:1", const std::string& saves = "", const std::string& language = "")
    {
        std::vector<std::string> arguments {"--level", level, "--frames", std::to_string(frames), "--seed", "7"};
        if (!touches.empty())
            arguments.insert(arguments.end(), {"--touches", touches});
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const std::string folder = m_Bundle + "/saves-" + (saves.empty() ? std::to_string(m_Runs) : saves);
        ++m_Runs;
        std::vector<std::string> environment {"XDG_DATA_HOME=" + folder};
        if (!language.empty())
            environment.push_back("LANGUAGE=" + language);
        return RunPlay(arguments, environment, true);
    }

    // The script with one line's time moved by `seconds`.
    std::string Shifted(const std::string& script, int line, double seconds)
    {
        std::istringstream lines(ReadWholeFile(script));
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

    // The runner is drawn as a disc in the colour of its mode: the turned screen's camera takes its
    // landscape shape (as wide as high) and the whole frame is drawn (no strip left black at the
    // side); the disc covers about pi/4 of its box, a square would fill it.
    static void ExpectRunnerDisc(const std::string& path, const int (&colour)[3])
    {
        ScenePixels image;
        ASSERT_TRUE(DecodeScreenshot(path, image)) << path;
        const ColourBox disc = BoxOf(image, colour);
        const int left = disc.left, right = disc.right, top = disc.top, bottom = disc.bottom, count = disc.count;
        ASSERT_GE(right, left) << "no runner of that colour in " << path;
        EXPECT_NEAR(right - left, bottom - top, 2) << path;
        const double box = double(right - left + 1) * double(bottom - top + 1);
        EXPECT_GT(right - left, 30) << path;
        EXPECT_NEAR(count / box, 3.14159 / 4.0, 0.08) << path;
        const uint8_t* corner = image.At(image.width - 1, image.height / 2);
        EXPECT_GT(corner[0] + corner[1] + corner[2], 0) << "the frame's right edge is drawn";
    }

    static std::string Script(const char* name) { return std::string(RADIR_LEVEL_TOUCHES_DIR) + "/" + name; }

    // Frame n of a run's screenshots, decoded.
    static ScenePixels Frame(const std::string& shots, int frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
        ScenePixels image;
        EXPECT_TRUE(DecodeScreenshot(shots + name, image)) << shots << name;
        return image;
    }

    // The script's first `lines` lines, then `rest`.
    std::string Prefix(const std::string& script, int lines, const std::string& rest)
    {
        std::istringstream text(ReadWholeFile(script));
        std::string kept;
        std::string line;
        for (int index = 0; index < lines && std::getline(text, line); ++index)
            kept += line + "\n";
        const std::string path = m_Bundle + "/prefix-" + std::to_string(m_Runs) + ".txt";
        std::ofstream(path) << kept << rest;
        return path;
    }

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
            const std::string png = ReadWholeFile(entry.path().string());
            ASSERT_GE(png.size(), 24u);
            EXPECT_EQ(BigEndian(png, 16), 1334u) << entry.path();
            EXPECT_EQ(BigEndian(png, 20), 750u) << entry.path();
            EXPECT_EQ(std::system(("pngcheck -q '" + entry.path().string() + "' > /dev/null").c_str()), 0)
                << entry.path();
        }
        EXPECT_EQ(frames, 16u);
        // The mode colours dimmed to value 0.7, hue and saturation kept: the first mode's warm
        // light, after the tap at 1.85 s the second mode's violet.
        ExpectRunnerDisc(shots + "/frame-000030.png", {178, 169, 132});
        ExpectRunnerDisc(shots + "/frame-000150.png", {102, 77, 178});
        // The runner's animator shows its pale ring only off the ground: running at 0.5 s, in the
        // air after the jump at 1.61 s (frame 120).
        EXPECT_LT(CountColour(Frame(shots, 30), kAirRing), 50) << "on the ground";
        EXPECT_GT(CountColour(Frame(shots, 120), kAirRing), 1500) << "in the air";
        hashes.push_back(FrameHashes(shots));
    }
    EXPECT_EQ(hashes[0], hashes[1]) << "two runs of one script";
    EXPECT_NE(hashes[0], hashes[2]) << "the first jump two frames later";
}

// A play that writes frames 40 and 80 draws only those, multisampled: its surface switches to the
// quality level's two samples just before each and back to none just after, the other frames draw
// no pixels, and the two frames are the bytes the player program writes, drawing every frame
// multisampled.
TEST_F(LevelPlay, APlayDrawsOnlyTheFramesItWritesMultisampledAndWritesThePlayersBytes)
{
    const auto arguments = [&](const std::string& shots)
    {
        return std::vector<std::string> {"--level", "0:1", "--frames", "90", "--seed", "7", "--touches",
            Script("level-finish-touches.txt"), "--screenshot-every", "40", "--screenshot-dir", shots};
    };
    const std::string switched = m_Bundle + "/frames-switched";
    const ChildResult run = RunPlay(arguments(switched), {"XDG_DATA_HOME=" + m_Bundle + "/saves-switched"}, true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::regex line("multisampled captures: frame (\\d+) draws with (\\d+) samples");
    std::string switches;
    for (std::sregex_iterator at(run.output.begin(), run.output.end(), line), end; at != end; ++at)
        switches += (*at)[1].str() + ":" + (*at)[2].str() + " ";
    EXPECT_EQ(switches, "1:0 40:2 41:0 80:2 81:0 ") << run.output;
    const std::regex pixels("pixels of captures only: frame (\\d+) draws (its pixels|none)");
    std::string drawn;
    for (std::sregex_iterator at(run.output.begin(), run.output.end(), pixels), end; at != end; ++at)
        drawn += (*at)[1].str() + ":" + (*at)[2].str() + " ";
    EXPECT_EQ(drawn, "1:none 40:its pixels 41:none 80:its pixels 81:none ") << run.output;

    const std::string throughout = m_Bundle + "/frames-throughout";
    const ChildResult reference
        = RunPlayerProgram(arguments(throughout), {"XDG_DATA_HOME=" + m_Bundle + "/saves-throughout"}, true);
    ASSERT_EQ(reference.exitCode, 0) << reference.output;
    EXPECT_EQ(reference.output.find("multisampled captures"), std::string::npos);
    EXPECT_EQ(reference.output.find("pixels of captures only"), std::string::npos);
    const std::string hashes = FrameHashes(throughout);
    EXPECT_NE(hashes.find("frame-000040.png"), std::string::npos) << hashes;
    EXPECT_NE(hashes.find("frame-000080.png"), std::string::npos) << hashes;
    EXPECT_EQ(FrameHashes(switched), hashes);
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

// The runner lands just short of the first seam and dies there, touching both surfaces: the session
// fails once (state 3), the scene reloads after the fade and the next attempt begins playing again.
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

namespace
{
// After each scene load: every live shader, by name and instance id.
void PrintShaders()
{
    dynamic_array<Object*> shaders(kMemTempAlloc);
    Object::FindObjectsOfType(Shader::kClassID, shaders, true);
    for (const Object* shader : shaders)
        std::printf("shader '%s' %d\n", shader->GetName(), int(shader->GetInstanceID()));
    std::printf("scene loaded\n");
    std::fflush(stdout);
}

[[maybe_unused]] const bool s_ShaderListSetUp = RegisterPlayerSetUp(
    "shader list", [] { GetGlobalCallbacks().sceneLoadIntegrated.Register(&PrintShaders); });
} // namespace

// The death restarts the level by loading its scene again: the level's mirror shader is still the
// one object the first load built (a shader read anew is parsed and its programs compiled again).
TEST_F(LevelPlay, ARestartOfTheLevelKeepsItsShadersBuilt)
{
    const ChildResult run = RunPlayerWithSetUp("shader list",
        {"--level", "0:1", "--frames", "200", "--seed", "7", "--touches", Script("level-death-touches.txt")},
        {"XDG_DATA_HOME=" + m_Bundle + "/saves-shaders"}, true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, std::set<int>> instances;
    int loadsWithMirror = 0;
    bool mirror = false;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
    {
        std::smatch match;
        if (std::regex_match(line, match, std::regex("shader '(.*)' (-?[0-9]+)")))
        {
            instances[match[1]].insert(std::stoi(match[2]));
            mirror = mirror || match[1] == "Level/Mirror";
        }
        else if (line == "scene loaded")
        {
            loadsWithMirror += mirror ? 1 : 0;
            mirror = false;
        }
    }
    EXPECT_GE(loadsWithMirror, 2) << run.output;
    for (const auto& [name, ids] : instances)
        EXPECT_EQ(ids.size(), 1u) << "the shader '" << name << "' was loaded again";
}

// A level the catalog lacks, or whose scene the build list lacks, stops the player with one line
// and status 2 before any frame (no screenshot is written); a catalog that does not read, status 1.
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

    // A damaged catalog file is the data's fault, not the option's: status 1, naming the file.
    BuildData(GameData());
    const std::string resources = m_DataFolder + "/resources.assets";
    std::filesystem::resize_file(resources, std::filesystem::file_size(resources) / 3);
    const std::string shots = m_Bundle + "/damaged";
    const ChildResult run = Play("", 5, {"--screenshot-every", "1", "--screenshot-dir", shots});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "RadirPlayer: --level 0:1: no level catalog could be read from resources.assets\n"), 1u)
        << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(shots));
}

// The scripts' points are of the landscape view (667 x 375 points): each began touch of the game
// lies on the half its role needs (finger 0 taps on the left, colour half; finger 1 holds on the
// right, jump half) and below the HUD's strip, so turning the screen cannot move a touch to the
// other half. Finger 2 touches the UI: the HUD's buttons inside the strip, the pause panel's below.
TEST_F(LevelPlay, TheScriptsTouchesFallOnTheirHalvesOfTheLandscapeView)
{
    constexpr double kWidth = 667.0;
    constexpr double kHeight = 375.0;
    constexpr double kTopMargin = 40.0; // the scene's 80 pixels at 2 pixels a point
    std::vector<std::string> names = {"level-finish-touches.txt", "level-death-touches.txt", "level-pause-touches.txt"};
    for (const auto& entry : std::filesystem::directory_iterator(Script("Levels")))
        if (entry.path().extension() == ".txt")
            names.push_back("Levels/" + entry.path().filename().string());
    EXPECT_GT(names.size(), 8u);
    for (const std::string& name : names)
    {
        std::istringstream lines(ReadWholeFile(Script(name.c_str())));
        std::string line;
        int began = 0;
        while (std::getline(lines, line))
        {
            std::istringstream fields(line);
            double seconds = 0.0, x = 0.0, y = 0.0;
            int finger = 0;
            std::string phase;
            ASSERT_TRUE(fields >> seconds >> finger >> phase >> x >> y) << name << ": " << line;
            EXPECT_TRUE(x >= 0.0 && x < kWidth && y >= 0.0 && y < kHeight) << name << ": " << line;
            if (phase != "began" || finger == 2)
                continue;
            ++began;
            EXPECT_GT(y, kTopMargin) << name << ": " << line;
            EXPECT_EQ(x <= kWidth / 2.0, finger == 0) << name << ": " << line;
        }
        EXPECT_GT(began, 0) << name;
    }
}

namespace
{
// Screen pixels of the landscape frame (1334 x 750, rows from the top) where the HUD and the pause
// panel put their parts, and the colours they are drawn in.
struct ScreenPoint
{
    int column;
    int row;
};
constexpr ScreenPoint kPauseBar {46, 40};
constexpr ScreenPoint kQuitButton {447, 525};
constexpr ScreenPoint kRestartButton {667, 525};
constexpr ScreenPoint kResumeButton {887, 525};
constexpr uint8_t kQuitColour[3] = {191, 64, 64};
constexpr uint8_t kRestartColour[3] = {217, 153, 38};
constexpr uint8_t kResumeColour[3] = {64, 179, 89};
// The level time's label in the top strip.
constexpr int kTimerLeft = 607, kTimerRight = 807, kTimerTop = 6, kTimerBottom = 74;

bool Near(const ScenePixels& image, ScreenPoint point, const uint8_t (&colour)[3], int tolerance = 6)
{
    const uint8_t* pixel = image.At(point.column, point.row);
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(pixel[c]) - int(colour[c])) > tolerance)
            return false;
    return true;
}

// The timer label's pixels, and how many of them are the digits' white.
std::string TimerPixels(const ScenePixels& image, int* white = nullptr)
{
    std::string pixels;
    int count = 0;
    for (int row = kTimerTop; row < kTimerBottom; ++row)
        for (int column = kTimerLeft; column < kTimerRight; ++column)
        {
            const uint8_t* pixel = image.At(column, row);
            pixels.append(reinterpret_cast<const char*>(pixel), 3);
            count += pixel[0] > 230 && pixel[1] > 230 && pixel[2] > 230;
        }
    if (white != nullptr)
        *white = count;
    return pixels;
}

// The mean of the red, green and blue bytes over the frame, 0 black to 1 white.
double MeanBrightness(const ScenePixels& image, int top = 0, int bottom = -1)
{
    bottom = bottom < 0 ? image.height : bottom;
    double sum = 0.0;
    for (int row = top; row < bottom; ++row)
        for (int column = 0; column < image.width; ++column)
        {
            const uint8_t* pixel = image.At(column, row);
            sum += pixel[0] + pixel[1] + pixel[2];
        }
    return sum / (3.0 * 255.0 * image.width * (bottom - top));
}

// The runs of rows of the pause panel's upper part holding some of its white text, top first, as
// [first, last] rows.
std::vector<std::pair<int, int>> PanelTextBands(const ScenePixels& image)
{
    std::vector<std::pair<int, int>> bands;
    for (int row = 140; row < 330; ++row)
    {
        bool text = false;
        for (int column = 330; column < 1000 && !text; ++column)
        {
            const uint8_t* pixel = image.At(column, row);
            text = pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200;
        }
        if (!text)
            continue;
        if (!bands.empty() && bands.back().second == row - 1)
            bands.back().second = row;
        else
            bands.emplace_back(row, row);
    }
    return bands;
}

void ExpectPanelShown(const ScenePixels& image, bool shown, const char* when)
{
    EXPECT_EQ(Near(image, kQuitButton, kQuitColour), shown) << when;
    EXPECT_EQ(Near(image, kRestartButton, kRestartColour), shown) << when;
    EXPECT_EQ(Near(image, kResumeButton, kResumeColour), shown) << when;
}
} // namespace

// The pause script touches the HUD's pause button in the top strip at 1.25 s (the game's touches
// ignore that strip, so nothing switches or jumps), waits a second on the pause panel, touches
// its resume button and, after the 1.2 s countdown, finishes as the plain finish script does:
// the session goes 1 5 2 1 4 and the level time is the unpaused run's, to the fixed step. The
// frames show the timer's digits counting while playing and standing while paused, the pause
// button, and the panel with its three buttons only while paused; no UI reference is unset.
TEST_F(LevelPlay, ThePauseButtonPausesAndTheResumeButtonResumesWithTheLevelTimeFrozen)
{
    const std::string plainShots = m_Bundle + "/plain";
    const ChildResult plain = Play(
        Script("level-finish-touches.txt"), 570, {"--screenshot-every", "10", "--screenshot-dir", plainShots});
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    // The level's sources are made for one-shots, without a clip: loading them warns of nothing.
    EXPECT_EQ(CountOccurrences(plain.output, "to the audiosource"), 0u) << plain.output;
    Summary unpaused;
    ASSERT_TRUE(ParseSummary(plain.output, unpaused)) << plain.output;
    // The finish at about 7.6 s starts the 2 s finishing sequence: its overlay has turned the
    // screen white by 9.33 s (the results scene follows at 9.6 s).
    EXPECT_GT(MeanBrightness(Frame(plainShots, 300)), 0.4) << "playing";
    EXPECT_LT(MeanBrightness(Frame(plainShots, 300)), 0.8) << "playing";
    EXPECT_GT(MeanBrightness(Frame(plainShots, 560)), 0.95) << "the finish's white overlay";

    const std::string shots = m_Bundle + "/pause";
    const ChildResult run
        = Play(Script("level-pause-touches.txt"), 660, {"--screenshot-every", "6", "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "is not set"), 0u) << run.output;
    Summary summary;
    ASSERT_TRUE(ParseSummary(run.output, summary)) << run.output;
    EXPECT_EQ(summary.states, "1 5 2 1 4");
    EXPECT_EQ(summary.deaths, 0);
    EXPECT_EQ(summary.record, "completed");
    EXPECT_NEAR(summary.levelTime, unpaused.levelTime, 0.0201);

    // Frame n is at n / 60 s: playing at 1.0 and 1.2 s, paused at 1.5 and 2.0 s, counting down the
    // resume at 2.5 s, playing at 4.0 s.
    const ScenePixels playing = Frame(shots, 60);
    const ScenePixels later = Frame(shots, 72);
    const ScenePixels paused = Frame(shots, 90);
    const ScenePixels stillPaused = Frame(shots, 120);
    const ScenePixels closing = Frame(shots, 150);
    const ScenePixels resumed = Frame(shots, 240);
    int white = 0;
    TimerPixels(playing, &white);
    EXPECT_GT(white, 150) << "the timer's digits are drawn";
    EXPECT_NE(TimerPixels(playing), TimerPixels(later)) << "the time runs";
    EXPECT_NE(TimerPixels(later), TimerPixels(resumed)) << "and runs again after the pause";
    constexpr uint8_t kWhite[3] = {255, 255, 255};
    EXPECT_TRUE(Near(playing, kPauseBar, kWhite)) << "the pause button's bar";
    EXPECT_TRUE(Near(resumed, kPauseBar, kWhite)) << "the pause button back after the pause";
    for (const ScenePixels* hidden : {&paused, &closing})
    {
        EXPECT_FALSE(Near(*hidden, kPauseBar, kWhite)) << "the HUD hidden while paused";
        TimerPixels(*hidden, &white);
        EXPECT_EQ(white, 0) << "no time shown while paused";
    }
    ExpectPanelShown(playing, false, "before the pause");
    ExpectPanelShown(paused, true, "paused");
    ExpectPanelShown(stillPaused, true, "still paused");
    ExpectPanelShown(closing, false, "counting down");
    // The panel's title stands clear of its first goal row.
    const std::vector<std::pair<int, int>> bands = PanelTextBands(stillPaused);
    ASSERT_GE(bands.size(), 2u) << "the title and the first row";
    EXPECT_GE(bands[1].first - bands[0].second, 16) << "title rows " << bands[0].first << "-" << bands[0].second
                                                    << ", first row's from " << bands[1].first;
    ExpectPanelShown(resumed, false, "after the pause");
    // The resume ring, pale over the sky left of the screen's middle, only while counting down.
    const auto brightness = [](const ScenePixels& image)
    {
        const uint8_t* pixel = image.At(600, 340);
        return pixel[0] + pixel[1] + pixel[2];
    };
    EXPECT_GT(brightness(closing), brightness(resumed) + 30) << "the resume ring";
}

// The panel's restart button, touched a second after pausing, leaves through state 6 and plays the
// level again from its start; its quit button leaves through state 6 for the level select scene,
// which loads with every reference it needs.
TEST_F(LevelPlay, ThePausePanelsRestartAndQuitButtonsLeaveTheLevel)
{
    const std::string pause = Script("level-pause-touches.txt");
    const ChildResult restart = Play(Prefix(pause, 2, "2.2 2 began 333 262\n2.25 2 ended 333 262\n"), 240);
    ASSERT_EQ(restart.exitCode, 0) << restart.output;
    Summary restarted;
    ASSERT_TRUE(ParseSummary(restart.output, restarted)) << restart.output;
    EXPECT_EQ(restarted.states, "1 5 6 1");
    EXPECT_EQ(restarted.deaths, 0);

    const ChildResult quit = Play(Prefix(pause, 2, "2.2 2 began 223 262\n2.25 2 ended 223 262\n"), 240);
    Summary quitted;
    ASSERT_TRUE(ParseSummary(quit.output, quitted)) << quit.output;
    EXPECT_EQ(quitted.states, "1 5 6");
    EXPECT_EQ(CountOccurrences(quit.output, "couldn't be loaded"), 0u) << quit.output;
    EXPECT_EQ(CountOccurrences(quit.output, "' is missing."), 0u) << quit.output;

    // A touch on the panel within half a second of its showing does nothing.
    const ChildResult early = Play(Prefix(pause, 2, "1.5 2 began 333 262\n1.55 2 ended 333 262\n"), 240);
    Summary stayed;
    ASSERT_TRUE(ParseSummary(early.output, stayed)) << early.output;
    EXPECT_EQ(stayed.states, "1 5");
}

// A death darkens the screen through the fader, the ground in view through the shake: from the first
// darker frame (the fade's first) the screen is black (mean brightness under 10%) within 0.6 s, until the scene reloads bright.
TEST_F(LevelPlay, ADeathFadesTheScreenToBlackWithinTheFadesTime)
{
    const std::string shots = m_Bundle + "/death";
    const ChildResult run
        = Play(Script("level-death-touches.txt"), 220, {"--screenshot-every", "2", "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Summary summary;
    ASSERT_TRUE(ParseSummary(run.output, summary)) << run.output;
    EXPECT_EQ(summary.states, "1 3 1");
    const double playing = MeanBrightness(Frame(shots, 60));
    ASSERT_GT(playing, 0.4);
    int fadeStart = 0;
    for (int frame = 62; frame <= 220 && fadeStart == 0; frame += 2)
        if (MeanBrightness(Frame(shots, frame)) < 0.95 * playing)
            fadeStart = frame;
    ASSERT_GT(fadeStart, 0) << "no frame darkened";
    // The death's camera shake (0.2 s) moves the camera's holder across, never the camera into the
    // level's plane: the ground stays in view, darker than the sky above it. The death burst's
    // orange particles fly meanwhile (nothing else in the level is that red against its green).
    int burst = 0;
    for (int frame = fadeStart; frame <= fadeStart + 12; frame += 2)
    {
        const ScenePixels image = Frame(shots, frame);
        EXPECT_LT(MeanBrightness(image, 480, 540), 0.8 * MeanBrightness(image, 150, 250)) << "frame " << frame;
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column)
            {
                const uint8_t* pixel = image.At(column, row);
                burst += pixel[0] > pixel[1] + 60 && pixel[0] > pixel[2] + 100;
            }
    }
    EXPECT_GT(burst, 50) << "the death burst's particles";
    // The debris, bits of the runner in its violet of mode 2 (no ground is that blue), fly from
    // the fade's first frame, while the runner's own disc is gone.
    int debris = 0;
    for (int frame = fadeStart; frame <= fadeStart + 12; frame += 2)
    {
        const ScenePixels image = Frame(shots, frame);
        int violet = 0;
        for (int row = 0; row < image.height; ++row)
            for (int column = 0; column < image.width; ++column)
            {
                const uint8_t* pixel = image.At(column, row);
                violet += pixel[2] > pixel[1] + 60 && pixel[2] > pixel[0] + 40 && pixel[0] > pixel[1] + 10;
            }
        EXPECT_LT(violet, 1000) << "the runner is not drawn after its death, frame " << frame;
        debris = std::max(debris, violet);
    }
    EXPECT_GT(debris, 50) << "the death's debris";
    int black = 0;
    for (int frame = fadeStart; frame <= fadeStart + 36 && black == 0; frame += 2)
        if (MeanBrightness(Frame(shots, frame)) < 0.1)
            black = frame;
    EXPECT_GT(black, 0) << "not black within 0.6 s of frame " << fadeStart;
    EXPECT_GT(MeanBrightness(Frame(shots, 220)), 0.4) << "the reloaded level";
}

// The first frame of a level run is drawn over the whole turned screen: the host turns its surface
// for the landscape game before that frame, not after it (the right edge was black).
TEST_F(LevelPlay, TheFirstFrameIsDrawnWhole)
{
    const std::string shots = m_Bundle + "/first";
    const ChildResult run = Play("", 1, {"--screenshot-every", "1", "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const ScenePixels first = Frame(shots, 1);
    ASSERT_EQ(first.width, 1334);
    // Rows of sky at both edges (the level's turning bar enters at the right edge between them).
    for (int row : {200, 600, 700})
    {
        const uint8_t* right = first.At(first.width - 1, row);
        const uint8_t* left = first.At(0, row);
        EXPECT_EQ(std::vector<uint8_t>(right, right + 3), std::vector<uint8_t>(left, left + 3)) << "row " << row;
    }
}

// Without its second colour switch the finish script dies on the dark ground past the checkpoint:
// the runner is put back at the checkpoint (the attempt goes on, state 1). In the frame of the
// move the trail strip joins where the runner died to the checkpoint (a pale line out to the
// frame's left edge, where no trail behind a running runner reaches); the strip's reset after the
// respawn clears it from the next frame on, until the runner runs again (without the reset it
// stays until its points die, 0.7 s). Later the strip is drawn only behind the runner: nothing of
// it reaches ahead of the runner, toward where it died.
TEST_F(LevelPlay, ARespawnAtTheCheckpointClearsTheTrailAcrossTheMove)
{
    const std::string finish = Script("level-finish-touches.txt");
    const std::string touches
        = Prefix(finish, 6, "4.26 1 began 500 200\n4.41 1 ended 500 200\n6.04 1 began 500 200\n6.19 1 ended 500 200\n");
    const std::string shots = m_Bundle + "/respawn";
    const ChildResult run = Play(touches, 400, {"--screenshot-every", "2", "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Summary summary;
    ASSERT_TRUE(ParseSummary(run.output, summary)) << run.output;
    EXPECT_EQ(summary.states, "1");
    EXPECT_EQ(summary.deaths, 1);

    constexpr int kRunner[3] = {179, 169, 131};
    // Pale sky at the frame's left edge, from well above the runner down to the ground's top.
    const auto paleAtTheLeftEdge = [&](int frame)
    {
        const ScenePixels image = Frame(shots, frame);
        int pale = 0;
        for (int row = 250; row < 488; ++row)
            for (int column = 0; column < 40; ++column)
                pale += WhitenedSky(image.At(column, row));
        return pale;
    };
    int moved = 0;
    for (int frame = 240; frame <= 400 && moved == 0; frame += 2)
        if (paleAtTheLeftEdge(frame) > 20)
            moved = frame;
    ASSERT_GT(moved, 0) << "no frame draws the strip across the move";
    // While the checkpoint is still off the view's left edge.
    for (int frame = moved + 2; frame <= moved + 8; frame += 2)
        EXPECT_LE(paleAtTheLeftEdge(frame), 20) << "the strip is cleared, frame " << frame;

    int lastRight = -1;
    int checked = 0;
    for (int frame = 240; frame <= 400 && checked < 6; frame += 4)
    {
        const ScenePixels image = Frame(shots, frame);
        const ColourBox runner = BoxOf(image, kRunner, 80);
        const int right = runner.right, top = runner.top, bottom = runner.bottom;
        // The disc, not a piece of debris: over 30 pixels high (it may be turned edge-on by the
        // spin of a colour switch).
        if (bottom - top < 30)
            continue;
        // The camera jumps back with the runner: from then on, the frames after the respawn.
        if (checked == 0 && (lastRight < 0 || right > lastRight - 300))
        {
            lastRight = right;
            continue;
        }
        ++checked;
        // Sky whitened by the strip, in the runner's band of rows ahead of it, past its ring.
        int strip = 0;
        for (int row = top - 10; row < bottom + 10; ++row)
            for (int column = right + 60; column < image.width; ++column)
                strip += WhitenedSky(image.At(column, row));
        EXPECT_LT(strip, 400) << "frame " << frame;
    }
    EXPECT_GT(checked, 2) << "no frames after a respawn";
}

// The pause panel shows the record's goals: on fresh progress every goal's slot is dim and the
// challenge row's extra mark is lit (goals A and B are not both held); after the finish script
// has earned goals A and B, their marks are gold and the extra mark is off. Its texts are the
// player's language's: the German title is not the English one.
TEST_F(LevelPlay, ThePausePanelShowsTheRecordsGoalsInThePlayersLanguage)
{
    // Paused at 1.25 s, the panel drawn at frame 90.
    const std::string pause = Prefix(Script("level-pause-touches.txt"), 2, "");
    constexpr uint8_t kSlot[3] = {89, 97, 128};
    constexpr uint8_t kGoldMark[3] = {255, 204, 38};
    constexpr uint8_t kPanel[3] = {27, 33, 59};
    struct Mark
    {
        ScreenPoint point;
        const char* what;
        const uint8_t* fresh;
        const uint8_t* held;
    };
    const Mark marks[] = {{{437, 265}, "goal A", kSlot, kGoldMark}, {{437, 330}, "goal B", kSlot, kGoldMark},
        {{437, 395}, "goal C", kSlot, kSlot}, {{915, 265}, "row A's extra", kPanel, kPanel},
        {{915, 330}, "row B's extra", kPanel, kPanel}, {{915, 395}, "row C's extra", kSlot, kPanel}};
    const auto near = [](const ScenePixels& image, ScreenPoint point, const uint8_t* colour)
    {
        const uint8_t* pixel = image.At(point.column, point.row);
        return std::abs(pixel[0] - colour[0]) <= 3 && std::abs(pixel[1] - colour[1]) <= 3
            && std::abs(pixel[2] - colour[2]) <= 3;
    };
    const auto panelOf = [&](const std::string& name, const std::string& saves, const std::string& language)
    {
        const std::string shots = m_Bundle + "/" + name;
        const ChildResult run
            = Play(pause, 100, {"--screenshot-every", "90", "--screenshot-dir", shots}, "0:1", saves, language);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return Frame(shots, 90);
    };
    const ScenePixels fresh = panelOf("fresh", "shared", "");
    for (const Mark& mark : marks)
        EXPECT_TRUE(near(fresh, mark.point, mark.fresh)) << "fresh progress: " << mark.what;

    const ChildResult finish = Play(Script("level-finish-touches.txt"), 480, {}, "0:1", "shared");
    Summary summary;
    ASSERT_TRUE(ParseSummary(finish.output, summary)) << finish.output;
    ASSERT_EQ(summary.states, "1 4");
    const ScenePixels held = panelOf("held", "shared", "");
    for (const Mark& mark : marks)
        EXPECT_TRUE(near(held, mark.point, mark.held)) << "goals A and B held: " << mark.what;

    // The title's band of the panel, in English and in German.
    const ScenePixels german = panelOf("german", "", "de");
    const auto title = [](const ScenePixels& image)
    {
        std::string pixels;
        for (int row = 190; row < 232; ++row)
            pixels.append(reinterpret_cast<const char*>(image.At(500, row)), 3 * 334);
        return pixels;
    };
    EXPECT_NE(title(fresh), title(german)) << "the German title";
}

// A collected pickup plays its collect motion and is gone: each pickup of level 0:1 is drawn whole
// until the runner reaches it, the yellow one rises above where it rested, and no pixel of either
// is left 0.4 s after the last frame that drew it whole (a collected pickup stayed 1.5 s, the
// bonus pickup for good). The bonus pickup's burst is a ring that widens to eight units across
// within its second: it reaches far above the level (the rows over the runner's jumps), higher the
// older it is, and it is gone once its second is over.
TEST_F(LevelPlay, ACollectedPickupPopsAndVanishesWhileItsRingWidensAndFades)
{
    const std::string shots = m_Bundle + "/pickups";
    constexpr int kEvery = 2, kFrames = 260;
    const ChildResult run = Play(Script("level-finish-touches.txt"), kFrames,
        {"--screenshot-every", std::to_string(kEvery), "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<ScenePixels> frames;
    for (int frame = kEvery; frame <= kFrames; frame += kEvery)
        frames.push_back(Frame(shots, frame));
    const auto frameOf = [&](size_t index) { return int(index + 1) * kEvery; };
    // The indices of the first frame drawing the pickup whole, of the first after it that does not
    // (the runner over it, or its collect motion), and of the first of those after that which draw
    // none of it, as none after them do.
    struct Seen
    {
        size_t first, touched, gone;
    };
    const auto seen = [&](const int(&colour)[3], int whole, const char* what)
    {
        size_t first = 0;
        while (first < frames.size() && CountColour(frames[first], colour) < whole)
            ++first;
        size_t touched = first;
        while (touched < frames.size() && CountColour(frames[touched], colour) >= whole)
            ++touched;
        size_t gone = frames.size();
        for (size_t i = frames.size(); i-- > touched && CountColour(frames[i], colour) == 0;)
            gone = i;
        EXPECT_LT(touched, frames.size()) << what << " never reached";
        EXPECT_LT(gone, frames.size()) << what << " still drawn at the end";
        EXPECT_LE(frameOf(gone) - frameOf(touched), 24) << what << " drawn more than 0.4 s after its collection";
        return Seen {first, touched, gone};
    };
    constexpr int kPickupA[3] = {255, 217, 26};
    constexpr int kBonus[3] = {77, 230, 102};
    // Half a unit square, about 2250 pixels; the bonus pickup 0.6 units, about 3000.
    const Seen a = seen(kPickupA, 1800, "the yellow pickup");
    ASSERT_LT(a.gone, frames.size());
    const int restingTop = BoxOf(frames[a.first], kPickupA).top;
    bool rose = false;
    for (size_t i = a.first; i < a.gone; ++i)
    {
        const ColourBox box = BoxOf(frames[i], kPickupA);
        rose = rose || (box.count > 0 && box.top < restingTop - 10);
    }
    EXPECT_TRUE(rose) << "the yellow pickup's collect motion";
    const size_t touchedB = seen(kBonus, 2500, "the bonus pickup").touched;
    ASSERT_LT(touchedB, frames.size());
    // The whitened sky over the rows the runner's strip and trail reach.
    const auto high = [&](size_t index) { return WhitenedIn(frames[std::min(index, frames.size() - 1)], 90, 300); };
    // A quarter and a half of its second after the collection.
    const Whitened young = high(touchedB + 14 / kEvery);
    const Whitened old = high(touchedB + 30 / kEvery);
    EXPECT_GT(old.count, 10000) << "the bonus pickup's ring, frame " << frameOf(touchedB + 30 / kEvery);
    EXPECT_LT(old.top, young.top) << "the ring widens: " << young.count << " pixels up to row " << young.top
                                  << ", then " << old.count << " up to row " << old.top;
    EXPECT_LT(old.top, 150) << "about four units out from the pickup";
    EXPECT_LT(high(touchedB + 72 / kEvery).count, 2000) << "the ring is gone 1.2 s after the collection";
}

// The player's tap at 1.85 s turns the runner to its second colour in the air: from the frame it
// shows that colour a ring widens round it, over its column, and half a second later (the switch
// ring's lifetime) none of it is left.
TEST_F(LevelPlay, APlayersColourSwitchWidensARingRoundTheRunnerForHalfASecond)
{
    const std::string shots = m_Bundle + "/switch";
    constexpr int kEvery = 2;
    const ChildResult run = Play(Script("level-finish-touches.txt"), 160,
        {"--screenshot-every", std::to_string(kEvery), "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    constexpr int kMode2Runner[3] = {102, 77, 178};
    int switched = 0;
    for (int frame = 60; frame <= 160 && switched == 0; frame += kEvery)
        if (BoxOf(Frame(shots, frame), kMode2Runner).count > 500)
            switched = frame;
    ASSERT_GT(switched, 0) << "no frame in the second colour";
    int lastWidth = 0;
    for (int frame = switched + 4; frame <= switched + 22; frame += 6)
    {
        const ScenePixels image = Frame(shots, frame);
        const ColourBox runner = BoxOf(image, kMode2Runner);
        // Above the runner, over the rows its strip and trail do not reach.
        const Whitened ring = WhitenedIn(image, 90, 300);
        ASSERT_GT(ring.count, 100) << "frame " << frame;
        EXPECT_NEAR(ring.column, (runner.left + runner.right) / 2.0, 40.0) << "round the runner, frame " << frame;
        EXPECT_GT(ring.right - ring.left, lastWidth + 20) << "wider, frame " << frame;
        lastWidth = ring.right - ring.left;
    }
    EXPECT_EQ(WhitenedIn(Frame(shots, switched + 34), 90, 300).count, 0) << "gone after half a second";
}
