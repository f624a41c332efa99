#include "Classes/Tests/PlayerRunTest.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

// The game's data started as a device starts it, with no option but the frames: the boot
// scene's splash, then the first level on the very first start and the menu on later ones.
namespace
{
std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void Bytes(const float (&colour)[4], float (&bytes)[3])
{
    for (int c = 0; c < 3; ++c)
        bytes[c] = colour[c] * 255.0f;
}

// Some pixel of the frame has these bytes (within 3).
bool Holds(const ScenePixels& image, const float (&bytes)[3])
{
    for (size_t at = 0; at + 4 <= image.rgba.size(); at += 4)
        if (std::fabs(image.rgba[at] - bytes[0]) <= 3.0f && std::fabs(image.rgba[at + 1] - bytes[1]) <= 3.0f
            && std::fabs(image.rgba[at + 2] - bytes[2]) <= 3.0f)
            return true;
    return false;
}

// The largest sample (of 1.0 full scale) of a 16-bit PCM WAV between two times; -1 when the file
// cannot be read.
double PeakBetween(const std::string& path, double from, double to)
{
    const std::string bytes = ReadText(path);
    const size_t data = bytes.find("data");
    if (bytes.size() < 44 || data == std::string::npos || bytes.compare(8, 4, "WAVE") != 0)
        return -1.0;
    const auto word
        = [&bytes](size_t at) { return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8; };
    const uint32_t channels = word(22);
    const uint32_t rate = word(24) | word(26) << 16;
    const size_t first = data + 8;
    double peak = 0.0;
    for (size_t frame = size_t(from * rate); frame < size_t(to * rate); ++frame)
        for (uint32_t c = 0; c < channels; ++c)
        {
            const size_t at = first + (frame * channels + c) * 2;
            if (at + 2 > bytes.size())
                return peak;
            peak = std::max(peak, std::fabs(double(int16_t(word(at)))) / 32768.0);
        }
    return peak;
}

enum class Shown
{
    kSplash,
    kLevel,
    kMenu,
    kWorldSelect,
    kLevelSelect,
    kOther,
};

const char* NameOf(Shown screen)
{
    switch (screen)
    {
    case Shown::kSplash:
        return "the splash";
    case Shown::kLevel:
        return "the level";
    case Shown::kMenu:
        return "the menu";
    case Shown::kWorldSelect:
        return "the world select";
    case Shown::kLevelSelect:
        return "the level select";
    default:
        return "something else";
    }
}

// What the frame shows, told by its colours: the splash's background and title, the menu's
// background, or the first level's sky.
Shown ShownIn(const std::string& path)
{
    ScenePixels image;
    if (!DecodeScreenshot(path, image))
        return Shown::kOther;
    float splash[3], title[3], menu[3], worlds[3], levels[3];
    Bytes(kSampleSplashBackground, splash);
    Bytes(kSampleSplashTitle, title);
    Bytes(kSampleMenuBackground, menu);
    Bytes(kSampleWorldSelectBackground, worlds);
    Bytes(kSampleLevelSelectBackground, levels);
    // The first level's own sky (Levels/Intro.json: 0.5 0.75 0.92).
    const float sky[3] = {127.5f, 191.25f, 234.6f};
    if (PixelAt(image, 2, 2, splash) && Holds(image, title))
        return Shown::kSplash;
    if (PixelAt(image, 2, 2, menu))
        return Shown::kMenu;
    if (PixelAt(image, 2, 2, worlds))
        return Shown::kWorldSelect;
    if (PixelAt(image, 2, 2, levels))
        return Shown::kLevelSelect;
    return Holds(image, sky) ? Shown::kLevel : Shown::kOther;
}

class GameStart : public PlayerRunTest
{
protected:
    void SetUp() override
    {
        PlayerRunTest::SetUp();
        BuildData(PlayerSampleDataOptions());
        m_Saves = m_Bundle + "/saves";
    }

    // The player with a frame every 10, and the touch script when there is one; the save folder
    // is the same on every run.
    ChildResult Start(const std::string& name, int frames = 160, const std::string& touches = "",
        const std::vector<std::string>& extra = {})
    {
        const std::string shots = m_Bundle + "/shots-" + name;
        const std::string errors = m_Bundle + "/errors-" + name + ".log";
        const std::string saves = m_Saves;
        std::vector<std::string> arguments {
            "--frames", std::to_string(frames), "--screenshot-every", "10", "--screenshot-dir", shots};
        if (!touches.empty())
        {
            std::ofstream(m_Bundle + "/" + name + ".txt") << touches;
            arguments.insert(arguments.end(), {"--touches", m_Bundle + "/" + name + ".txt"});
        }
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ChildResult run = RunPlayer(arguments, nullptr,
            [saves, errors]
            {
                setenv("XDG_DATA_HOME", saves.c_str(), 1);
                setenv("RADIR_ERROR_LOG", errors.c_str(), 1);
                dup2(STDOUT_FILENO, STDERR_FILENO);
            });
        m_Errors = ReadText(errors);
        return run;
    }

    std::string FramePath(const std::string& name, int frame) const
    {
        char file[32];
        std::snprintf(file, sizeof(file), "frame-%06d.png", frame);
        return m_Bundle + "/shots-" + name + "/" + file;
    }

    Shown FrameOf(const std::string& name, int frame) { return ShownIn(FramePath(name, frame)); }

    // Frames 10 to `lastSplash` show the splash, every later one `next`.
    void ExpectScreens(const std::string& name, int lastSplash, Shown next)
    {
        for (int frame = 10; frame <= 160; frame += 10)
        {
            const Shown expected = frame <= lastSplash ? Shown::kSplash : next;
            EXPECT_EQ(NameOf(FrameOf(name, frame)), std::string(NameOf(expected))) << name << ", frame " << frame;
        }
    }

    // Error-level entries but the sanitizer heap's note.
    std::string UnexpectedErrors() const
    {
        std::istringstream lines(m_Errors);
        std::string line, unexpected;
        while (std::getline(lines, line))
            if (line != "Using memoryadresses from more that 16GB of memory" && line.rfind("  ", 0) != 0)
                unexpected += line + "\n";
        return unexpected;
    }

    // No text key without its text, no scene reference missing, no exception in the run.
    static void ExpectCleanLog(const ChildResult& run)
    {
        for (const char* fault : {"Localization: no text for the key", "' is missing.", "Exception"})
            EXPECT_EQ(run.output.find(fault), std::string::npos) << fault << " in:\n" << run.output;
    }

    std::string m_Saves;
    std::string m_Errors;
};
} // namespace

// The boot sets 60 frames a second: 2.3 s of splash are 138 frames on the first start (the level
// draws from frame 141), 2.0 s are 120 on the next, which finds the first-run key in the
// preferences of the first.
TEST_F(GameStart, TheFirstStartPlaysTheFirstLevelAndTheNextOpensTheMenu)
{
    const ChildResult first = Start("first");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(first);
    ExpectScreens("first", 140, Shown::kLevel);
    EXPECT_NE(ReadText(m_Saves + "/Radir/Preferences.txt").find("FirstRunDone=1"), std::string::npos);

    const ChildResult second = Start("second");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(second);
    ExpectScreens("second", 120, Shown::kMenu);
}

// A box of the landscape frame, in canvas units from the centre (the frame's pixels are the
// canvas units), holds a pixel of the colour: a label's white text, a lock's shade.
::testing::AssertionResult BoxHolds(
    const ScenePixels& image, float x, float y, float width, float height, const float (&bytes)[3])
{
    const int left = int(float(image.width) / 2.0f + x - width / 2.0f);
    const int top = int(float(image.height) / 2.0f - y - height / 2.0f);
    for (int row = std::max(top, 0); row < std::min(top + int(height), image.height); ++row)
        for (int column = std::max(left, 0); column < std::min(left + int(width), image.width); ++column)
            if (PixelAt(image, column, row, bytes))
                return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no pixel of " << bytes[0] << " " << bytes[1] << " " << bytes[2]
                                         << " around (" << x << ", " << y << ")";
}

// From the menu of a later start: the play button opens the world select 0.4 s after the tap;
// there the goal count shows 0 and the second world its lock, and a tap on it stays there.
TEST_F(GameStart, ThePlayButtonOpensTheWorldSelectWhoseSecondWorldIsLocked)
{
    ASSERT_EQ(Start("first").exitCode, 0);
    // Points of the view are half the canvas units: the play button, then the second world.
    const std::string touches = "2.6 0 began 333 207\n2.65 0 ended 333 207\n"
                                "3.6 0 began 473 202\n3.65 0 ended 473 202\n";
    const ChildResult run = Start("menu", 300, touches, {"--audio-wav", m_Bundle + "/menu.wav"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(run);
    // The splash is silent; the menu's UI sound plays as the menu opens (2.0 s), in the mix.
    EXPECT_EQ(PeakBetween(m_Bundle + "/menu.wav", 0.2, 1.9), 0.0);
    EXPECT_GT(PeakBetween(m_Bundle + "/menu.wav", 2.0, 2.5), 0.02);
    EXPECT_EQ(NameOf(FrameOf("menu", 150)), std::string(NameOf(Shown::kMenu)));
    // The tap at 2.6 s (frame 156), the scene 0.4 s later.
    EXPECT_EQ(NameOf(FrameOf("menu", 180)), std::string(NameOf(Shown::kMenu)));
    for (int frame : {200, 240, 300})
        EXPECT_EQ(NameOf(FrameOf("menu", frame)), std::string(NameOf(Shown::kWorldSelect))) << "frame " << frame;

    ScenePixels menu, worlds;
    ASSERT_TRUE(DecodeScreenshot(FramePath("menu", 150), menu));
    ASSERT_TRUE(DecodeScreenshot(FramePath("menu", 300), worlds));
    const float white[3] = {255.0f, 255.0f, 255.0f};
    float button[3], lockOverButton[3];
    Bytes(kSampleButtonColour, button);
    for (int c = 0; c < 3; ++c)
        lockOverButton[c]
            = button[c] * (1.0f - kSampleLockColour[3]) + kSampleLockColour[c] * 255.0f * kSampleLockColour[3];
    EXPECT_TRUE(BoxHolds(menu, 0.0f, 180.0f, 900.0f, 160.0f, white)) << "the title";
    EXPECT_TRUE(BoxHolds(menu, 0.0f, kSampleMenuPlayY, 400.0f, 120.0f, white)) << "the play button's label";
    EXPECT_TRUE(BoxHolds(worlds, 0.0f, 270.0f, 900.0f, 100.0f, white)) << "the title";
    EXPECT_TRUE(BoxHolds(worlds, 430.0f, 135.0f, 300.0f, 90.0f, white)) << "the goal count";
    EXPECT_TRUE(BoxHolds(worlds, -kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, white))
        << "the first world's name";
    EXPECT_TRUE(BoxHolds(worlds, -kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, button))
        << "the first world open";
    EXPECT_TRUE(BoxHolds(worlds, kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, lockOverButton))
        << "the second world's lock";
    EXPECT_FALSE(BoxHolds(worlds, kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, button))
        << "the second world under its lock";
}

// From the world select the first world opens its level list, centred on its first level (open,
// named); the next button pages to the second, locked one, whose tap shows the locked popup
// until its button closes it; the previous button pages back and a tap on the first level starts
// it.
TEST_F(GameStart, TheFirstWorldListsItsLevelsStartsTheOpenOneAndRefusesALockedOne)
{
    ASSERT_EQ(Start("first").exitCode, 0);
    // In points: play, the first world, next, the centred tile, the popup's button (the popup takes
    // no answer while it opens: without an animation event to end it, that lasts its 3 s), previous,
    // the centred tile.
    const std::string touches = "2.6 0 began 333 207\n2.65 0 ended 333 207\n"
                                "3.6 0 began 193 202\n3.65 0 ended 193 202\n"
                                "4.6 0 began 633 182\n4.65 0 ended 633 182\n"
                                "5.6 0 began 333 182\n5.65 0 ended 333 182\n"
                                "8.8 0 began 333 227\n8.85 0 ended 333 227\n"
                                "9.0 0 began 33 182\n9.05 0 ended 33 182\n"
                                "10.2 0 began 333 182\n10.25 0 ended 333 182\n";
    const ChildResult run = Start("levels", 680, touches);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(run);
    // The popup's shade covers the background.
    for (int frame : {260, 330, 540, 600})
        EXPECT_EQ(NameOf(FrameOf("levels", frame)), std::string(NameOf(Shown::kLevelSelect))) << "frame " << frame;
    // The tap on the first level at 10.2 s (frame 612), its scene 0.4 s later.
    EXPECT_EQ(NameOf(FrameOf("levels", 680)), std::string(NameOf(Shown::kLevel)));

    ScenePixels first, second, refused, closed, back;
    for (auto [frame, image] : {std::pair {270, &first}, {330, &second}, {350, &refused}, {540, &closed}, {600, &back}})
        ASSERT_TRUE(DecodeScreenshot(FramePath("levels", frame), *image)) << "frame " << frame;
    const float white[3] = {255.0f, 255.0f, 255.0f};
    float button[3], lockOverButton[3], lockOverWhite[3], popup[3];
    Bytes(kSampleButtonColour, button);
    Bytes(kSamplePopupColour, popup);
    for (int c = 0; c < 3; ++c)
    {
        lockOverButton[c]
            = button[c] * (1.0f - kSampleLockColour[3]) + kSampleLockColour[c] * 255.0f * kSampleLockColour[3];
        lockOverWhite[c]
            = 255.0f * (1.0f - kSampleLockColour[3]) + kSampleLockColour[c] * 255.0f * kSampleLockColour[3];
    }
    const float tileY = kSampleLevelStripY;
    for (const ScenePixels* open : {&first, &back})
    {
        EXPECT_TRUE(BoxHolds(*open, 0.0f, tileY + 10.0f, 380.0f, 80.0f, white)) << "the first level's name";
        EXPECT_TRUE(BoxHolds(*open, 0.0f, tileY, kSampleLevelTileWidth, kSampleLevelStripHeight, button))
            << "the first level open";
        EXPECT_FALSE(BoxHolds(*open, 0.0f, tileY, kSampleLevelTileWidth, kSampleLevelStripHeight, lockOverButton))
            << "the first level without a lock";
    }
    EXPECT_TRUE(BoxHolds(first, 500.0f, 265.0f, 300.0f, 70.0f, white)) << "the goal count";
    EXPECT_TRUE(BoxHolds(second, 0.0f, tileY + 10.0f, 380.0f, 80.0f, lockOverWhite))
        << "the second level's name under its lock";
    EXPECT_TRUE(BoxHolds(second, 0.0f, tileY, kSampleLevelTileWidth, kSampleLevelStripHeight, lockOverButton))
        << "the second level's lock";
    for (const ScenePixels* shown : {&first, &second, &closed})
        EXPECT_FALSE(BoxHolds(*shown, 0.0f, 0.0f, kSamplePopupWidth, kSamplePopupHeight, popup)) << "no popup";
    EXPECT_TRUE(BoxHolds(refused, 0.0f, 0.0f, kSamplePopupWidth, kSamplePopupHeight, popup)) << "the locked popup";
    EXPECT_TRUE(BoxHolds(refused, 0.0f, 50.0f, kSamplePopupWidth - 40.0f, 100.0f, white)) << "the popup's text";
}
