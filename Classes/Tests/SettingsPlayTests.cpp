#include "Classes/Tests/GameRunChecks.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"
#include "Tools/SampleDataBuilder/SampleSettingsScene.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

// The settings scene as a player reaches it: from the menu, its switches, the language, the reset
// behind its confirmation and the way back, each checked in the frames, the sound mix and the
// saved preferences and progress of the next run.
namespace
{
class SettingsPlay : public PlayerRunTest
{
protected:
    void SetUp() override
    {
        PlayerRunTest::SetUp();
        BuildData(PlayerSampleDataOptions());
        m_Saves = m_Bundle + "/saves";
    }

    // The player with a frame every 10 and the sound mix, on the same save folder every run.
    ChildResult Start(const std::string& name, int frames, const std::string& touches = "",
        const std::vector<std::string>& extra = {})
    {
        return Run(name, frames, touches, extra, true);
    }

    // As Start, for a run that only readies the save for the next: no frames are written.
    ChildResult Prepare(const std::string& name, int frames, const std::string& touches = "",
        const std::vector<std::string>& extra = {})
    {
        return Run(name, frames, touches, extra, false);
    }

    ChildResult Run(const std::string& name, int frames, const std::string& touches,
        const std::vector<std::string>& extra, bool writeFrames)
    {
        const std::string saves = m_Saves;
        std::vector<std::string> arguments {"--frames", std::to_string(frames), "--audio-wav", WavOf(name)};
        if (writeFrames)
            arguments.insert(arguments.end(), {"--screenshot-every", "10", "--screenshot-dir", m_Bundle + "/shots-" + name});
        if (!touches.empty())
        {
            std::ofstream(m_Bundle + "/" + name + ".txt") << touches;
            arguments.insert(arguments.end(), {"--touches", m_Bundle + "/" + name + ".txt"});
        }
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ChildResult run = RunPlay(arguments, {"XDG_DATA_HOME=" + saves}, true);
        for (const char* fault : {"Localization: no text for the key", "' is missing.", "Exception"})
            EXPECT_EQ(run.output.find(fault), std::string::npos) << fault << " in:\n" << run.output;
        return run;
    }

    std::string WavOf(const std::string& name) const { return m_Bundle + "/" + name + ".wav"; }

    ScenePixels Frame(const std::string& name, int frame) const
    {
        char file[32];
        std::snprintf(file, sizeof(file), "/frame-%06d.png", frame);
        ScenePixels image;
        EXPECT_TRUE(DecodeScreenshot(m_Bundle + "/shots-" + name + file, image)) << name << " " << frame;
        return image;
    }

    std::string Preferences() const { return ReadWholeFile(m_Saves + "/Radir/Preferences.txt"); }
    std::string ProgressFile() const { return m_Saves + "/Radir/Documents/progress.dat"; }

    std::string m_Saves;
};

// A tap at a point of the canvas (units from the centre), in the view's points (half the frame's
// pixels, from the top left).
std::string Touch(double seconds, const char* phase, float x, float y)
{
    std::ostringstream line;
    line << seconds << " 0 " << phase << " " << (SampleUiBuilder::kReferenceWidth / 2.0f + x) / 2.0f << " "
         << (SampleUiBuilder::kReferenceHeight / 2.0f - y) / 2.0f << "\n";
    return line.str();
}

std::string Tap(double seconds, float x, float y)
{
    return Touch(seconds, "began", x, y) + Touch(seconds + 0.05, "ended", x, y);
}

// A drag along a row from `fromX` to `toX` in four moves, 0.1 s apart.
std::string Drag(double seconds, float fromX, float toX, float y)
{
    std::string lines = Touch(seconds, "began", fromX, y);
    for (int step = 1; step <= 4; ++step)
        lines += Touch(seconds + 0.1 * step, "moved", fromX + (toX - fromX) * float(step) / 4.0f, y);
    return lines + Touch(seconds + 0.5, "ended", toX, y);
}

bool Shows(const ScenePixels& image, const float (&background)[4])
{
    float bytes[3];
    ColourBytes(background, bytes);
    return PixelAt(image, 2, 2, bytes);
}

constexpr float kWhite[3] = {255.0f, 255.0f, 255.0f};
constexpr float kSwitch = kSampleSettingsSwitchX;
// The music slider's handle at the default music volume (0.4), on a slide area 40 units shorter
// than the track.
constexpr float kMusicHandleX = kSampleSettingsSliderX + (kSampleSettingsSliderWidth - 40.0f) * (0.4f - 0.5f);
} // namespace

// The first start plays the first level (and saves its progress with the catalog's records); the next opens the menu,
// whose settings button leads to the settings 0.4 s after the tap (2.6 s). There: the music slider dragged to its end
// (3.3 s), music off (4.0 s), swapped sides on (5.0 s), the next language (6.0 s), reset answered no (7.0, 8.0 s) and
// yes (8.5, 9.0 s), home (9.5 s). The run after that starts with the music off and in German.
TEST_F(SettingsPlay, TheSettingsSwitchTheMusicTheSidesAndTheLanguageResetProgressAndLeadHome)
{
    ASSERT_EQ(Prepare("first", 160).exitCode, 0);
    // The store keeps a record per level of the catalog; a fresh one holds none.
    ASSERT_NE(ReadWholeFile(ProgressFile()).find("LevelRecord"), std::string::npos);
    const float resetY = kSampleSettingsResetY;
    const std::string touches = Tap(2.6, kSampleSettingsButtonX, kSampleSettingsButtonY)
        + Drag(3.3, kMusicHandleX, kSampleSettingsSliderX + kSampleSettingsSliderWidth / 2.0f, kSampleSettingsRowY[0])
        + Tap(4.0, kSwitch, kSampleSettingsRowY[0]) + Tap(5.0, kSwitch, kSampleSettingsRowY[2])
        + Tap(6.0, kSwitch + 140.0f, kSampleSettingsRowY[3]) + Tap(7.0, 0.0f, resetY) + Tap(8.0, 170.0f, -90.0f)
        + Tap(8.5, 0.0f, resetY) + Tap(9.0, -170.0f, -90.0f)
        + Tap(9.5, 170.0f - SampleUiBuilder::kReferenceWidth / 2.0f, 90.0f - SampleUiBuilder::kReferenceHeight / 2.0f);
    const ChildResult run = Start("settings", 640, touches);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (int frame : {150, 170})
        EXPECT_TRUE(Shows(Frame("settings", frame), kSampleMenuBackground)) << "the menu, frame " << frame;
    // (The confirmation's shade covers the corner.)
    for (int frame : {190, 350, 380, 500, 560})
        EXPECT_TRUE(Shows(Frame("settings", frame), kSampleSettingsBackground)) << "the settings, frame " << frame;
    EXPECT_TRUE(Shows(Frame("settings", 620), kSampleMenuBackground)) << "home again";

    const ScenePixels opened = Frame("settings", 230);
    float on[3], confirm[3];
    ColourBytes(kSampleSettingsOn, on);
    ColourBytes(kSampleSettingsConfirmColour, confirm);
    EXPECT_TRUE(FrameBoxHolds(opened, 0.0f, 290.0f, 900.0f, 100.0f, kWhite)) << "the title";
    for (int row : {0, 1})
    {
        EXPECT_TRUE(FrameBoxHolds(opened, kSwitch, kSampleSettingsRowY[row], 30.0f, 30.0f, on)) << "switched on";
        EXPECT_TRUE(FrameBoxHolds(opened, -380.0f, kSampleSettingsRowY[row], 480.0f, 80.0f, kWhite)) << "its caption";
    }
    EXPECT_FALSE(FrameBoxHolds(opened, kSwitch, kSampleSettingsRowY[2], 30.0f, 30.0f, on)) << "sides not swapped";
    const ScenePixels switched = Frame("settings", 350);
    EXPECT_FALSE(FrameBoxHolds(switched, kSwitch, kSampleSettingsRowY[0], 30.0f, 30.0f, on)) << "music off";
    EXPECT_TRUE(FrameBoxHolds(switched, kSwitch, kSampleSettingsRowY[2], 30.0f, 30.0f, on)) << "sides swapped";
    // The German title is wider than the English one.
    EXPECT_FALSE(FrameBoxHolds(switched, -220.0f, 290.0f, 60.0f, 100.0f, kWhite)) << "English";
    EXPECT_TRUE(FrameBoxHolds(Frame("settings", 380), -220.0f, 290.0f, 60.0f, 100.0f, kWhite)) << "German";
    for (auto [frame, shown] : {std::pair {350, false}, {440, true}, {500, false}, {560, false}})
        EXPECT_EQ(bool(FrameBoxHolds(Frame("settings", frame), 0.0f, 0.0f, kSampleSettingsConfirmWidth - 20.0f,
                      kSampleSettingsConfirmHeight - 20.0f, confirm)),
            shown)
            << "the confirmation, frame " << frame;
    // Deleted by the reset, written again by the store when the player quits: as a fresh one.
    EXPECT_EQ(ReadWholeFile(ProgressFile()).find("LevelRecord"), std::string::npos) << "the progress reset";

    // The menu's music plays on the menu at the default volume and on into the settings, louder
    // once the slider is at its end (the tone's 0.5 at full volume); switched off, it stops at once;
    // the click of a button (the language's at 6.0 s) still sounds, and the reset's louder one.
    const double menuMusic = WavPeakBetween(WavOf("settings"), 2.25, 2.55);
    EXPECT_GT(menuMusic, 0.1);
    EXPECT_LT(menuMusic, 0.3);
    EXPECT_GT(WavPeakBetween(WavOf("settings"), 3.22, 3.3), 0.1) << "the same track in the settings";
    EXPECT_GT(WavPeakBetween(WavOf("settings"), 3.85, 3.99), 0.45) << "the music slider at its end";
    EXPECT_EQ(WavPeakBetween(WavOf("settings"), 4.3, 4.9), 0.0);
    EXPECT_GT(WavPeakBetween(WavOf("settings"), 6.0, 6.25), 0.02);
    EXPECT_GT(WavPeakBetween(WavOf("settings"), 7.0, 7.2), 0.3) << "the reset's own click, at full volume";
    const std::string preferences = Preferences();
    for (const char* stored : {"f MusicVolume=0\n", "q SwapTouchSides=1\n", "q Language=15\n"})
        EXPECT_NE(preferences.find(stored), std::string::npos) << stored << " in\n" << preferences;

    // The next run reads them back: no music on the menu, which is in German, nor in the settings,
    // which show the music off and the sides swapped.
    ASSERT_EQ(Start("next", 260, Tap(2.6, kSampleSettingsButtonX, kSampleSettingsButtonY)).exitCode, 0);
    EXPECT_EQ(WavPeakBetween(WavOf("next"), 2.25, 2.55), 0.0) << "the music stays off";
    EXPECT_EQ(WavPeakBetween(WavOf("next"), 3.4, 4.3), 0.0) << "also in the settings";
    const ScenePixels menu = Frame("next", 150);
    EXPECT_TRUE(Shows(menu, kSampleMenuBackground));
    // "SPIELEN" reaches further left than "PLAY" on the play button.
    EXPECT_TRUE(FrameBoxHolds(menu, -80.0f, kSampleMenuPlayY, 30.0f, 60.0f, kWhite)) << "German";
    const ScenePixels reopened = Frame("next", 240);
    EXPECT_TRUE(Shows(reopened, kSampleSettingsBackground));
    EXPECT_FALSE(FrameBoxHolds(reopened, kSwitch, kSampleSettingsRowY[0], 30.0f, 30.0f, on)) << "music off";
    EXPECT_TRUE(FrameBoxHolds(reopened, kSwitch, kSampleSettingsRowY[1], 30.0f, 30.0f, on)) << "effects on";
    EXPECT_TRUE(FrameBoxHolds(reopened, kSwitch, kSampleSettingsRowY[2], 30.0f, 30.0f, on)) << "sides swapped";
    EXPECT_TRUE(FrameBoxHolds(reopened, -220.0f, 290.0f, 60.0f, 100.0f, kWhite)) << "German";
}

namespace
{
// The bytes of a box of the frame (canvas units from the centre), row by row.
std::vector<uint8_t> BoxBytes(const ScenePixels& image, float x, float y, float width, float height)
{
    std::vector<uint8_t> bytes;
    const int left = int(image.width / 2 + x - width / 2), top = int(image.height / 2 - y - height / 2);
    for (int row = std::max(top, 0); row < std::min(top + int(height), image.height); ++row)
        for (int column = std::max(left, 0); column < std::min(left + int(width), image.width); ++column)
            for (int c = 0; c < 4; ++c)
                bytes.push_back(image.rgba[(size_t(row) * size_t(image.width) + size_t(column)) * 4 + size_t(c)]);
    return bytes;
}
} // namespace

// From a save whose first level is completed: the settings' credits button opens the credits 0.4 s
// after its tap (4.0 s), which drift by themselves inside their view, and the back button (6.5 s)
// returns to the settings; there the language changes (7.2 s) and the how-to-play button (7.8 s)
// opens the two halves of the screen in German, whose back button (9.2 s) returns again.
TEST_F(SettingsPlay, TheCreditsAndHowToPlayOpenFromTheSettingsAndLeadBack)
{
    ASSERT_EQ(Prepare("first", 160).exitCode, 0);
    const ChildResult intro = Prepare("intro", 900,
        ReadWholeFile(std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Levels/Intro-finish.txt"), {"--level", "0:0", "--seed", "7"});
    ASSERT_NE(intro.output.find("record completed"), std::string::npos) << intro.output;
    const std::string touches = Tap(2.6, kSampleSettingsButtonX, kSampleSettingsButtonY)
        + Tap(4.0, kSampleSettingsPageX, kSampleSettingsCreditsY) + Tap(6.5, kSampleBackX, kSampleBackY)
        + Tap(7.2, kSwitch + 140.0f, kSampleSettingsRowY[3]) + Tap(7.8, kSampleSettingsPageX, kSampleSettingsTutorialY)
        + Tap(9.2, kSampleBackX, kSampleBackY);
    const ChildResult run = Start("pages", 640, touches);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const ScenePixels settings = Frame("pages", 230);
    EXPECT_TRUE(Shows(settings, kSampleSettingsBackground));
    for (float y : {kSampleSettingsCreditsY, kSampleSettingsTutorialY})
        EXPECT_TRUE(FrameBoxHolds(
            settings, kSampleSettingsPageX, y, kSampleSettingsPageWidth, kSampleSettingsPageHeight, kWhite))
            << "the page button's label at " << y;

    const ScenePixels early = Frame("pages", 300), later = Frame("pages", 400);
    for (const ScenePixels* credits : {&early, &later})
    {
        EXPECT_TRUE(Shows(*credits, kSampleCreditsBackground)) << "the credits";
        EXPECT_TRUE(FrameBoxHolds(*credits, 0.0f, kSampleCreditsViewY, kSampleCreditsViewWidth,
            kSampleCreditsViewHeight, kWhite))
            << "their lines";
        EXPECT_TRUE(FrameBoxHolds(*credits, kSampleBackX, kSampleBackY, 200.0f, 60.0f, kWhite)) << "the back label";
        // Nothing of the lines outside the view's clip, above it or below it.
        for (float y : {kSampleCreditsViewY + kSampleCreditsViewHeight / 2.0f + 20.0f,
                 kSampleCreditsViewY - kSampleCreditsViewHeight / 2.0f - 20.0f})
            EXPECT_FALSE(FrameBoxHolds(*credits, 0.0f, y, kSampleCreditsViewWidth, 20.0f, kWhite)) << "clipped at " << y;
    }
    const auto view = [](const ScenePixels& image)
    { return BoxBytes(image, 0.0f, kSampleCreditsViewY, kSampleCreditsViewWidth, kSampleCreditsViewHeight); };
    EXPECT_NE(view(early), view(later)) << "the lines drift";
    EXPECT_TRUE(Shows(Frame("pages", 430), kSampleSettingsBackground)) << "back in the settings";

    float left[3], right[3];
    ColourBytes(kSampleTutorialLeftColour, left);
    ColourBytes(kSampleTutorialRightColour, right);
    const ScenePixels tutorial = Frame("pages", 540);
    EXPECT_TRUE(Shows(tutorial, kSampleTutorialBackground)) << "how to play";
    EXPECT_TRUE(FrameBoxHolds(tutorial, -320.0f, 40.0f, 600.0f, 340.0f, left)) << "the left half";
    EXPECT_TRUE(FrameBoxHolds(tutorial, 320.0f, 40.0f, 600.0f, 340.0f, right)) << "the right half";
    for (float x : {-320.0f, 320.0f})
        EXPECT_TRUE(FrameBoxHolds(tutorial, x, -40.0f + 40.0f, 560.0f, 180.0f, kWhite)) << "what a tap does at " << x;
    // "LINKE HÄLFTE" reaches further left than "LEFT HALF".
    EXPECT_TRUE(FrameBoxHolds(tutorial, -470.0f, 150.0f, 24.0f, 60.0f, kWhite)) << "German";
    EXPECT_TRUE(Shows(Frame("pages", 630), kSampleSettingsBackground)) << "back in the settings again";
}
