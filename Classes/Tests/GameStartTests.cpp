#include "Classes/Tests/GameRunChecks.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"
#include "Tools/SampleDataBuilder/SampleResultsScene.h"
#include "Tools/SampleDataBuilder/SampleUiBuilder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <tuple>
#include <unistd.h>

// The game's data started as a device starts it, with no option but the frames: the boot
// scene's splash, then the first level on the very first start and the menu on later ones.
namespace
{
// Some pixel of the frame has these bytes (within 3).
bool Holds(const ScenePixels& image, const float (&bytes)[3])
{
    for (size_t at = 0; at + 4 <= image.rgba.size(); at += 4)
        if (std::fabs(image.rgba[at] - bytes[0]) <= 3.0f && std::fabs(image.rgba[at + 1] - bytes[1]) <= 3.0f
            && std::fabs(image.rgba[at + 2] - bytes[2]) <= 3.0f)
            return true;
    return false;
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
    ColourBytes(kSampleSplashBackground, splash);
    ColourBytes(kSampleSplashTitle, title);
    ColourBytes(kSampleMenuBackground, menu);
    ColourBytes(kSampleWorldSelectBackground, worlds);
    ColourBytes(kSampleLevelSelectBackground, levels);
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
        return Run(name, frames, touches, extra, true);
    }

    // As Start, for a run that only readies the save for the next: no frames are written.
    ChildResult Prepare(const std::string& name, int frames = 160, const std::string& touches = "",
        const std::vector<std::string>& extra = {})
    {
        return Run(name, frames, touches, extra, false);
    }

    ChildResult Run(const std::string& name, int frames, const std::string& touches,
        const std::vector<std::string>& extra, bool writeFrames)
    {
        const std::string errors = m_Bundle + "/errors-" + name + ".log";
        const std::string saves = m_Saves;
        std::vector<std::string> arguments {"--frames", std::to_string(frames)};
        if (writeFrames)
            arguments.insert(arguments.end(), {"--screenshot-every", "10", "--screenshot-dir", m_Bundle + "/shots-" + name});
        if (!touches.empty())
        {
            std::ofstream(m_Bundle + "/" + name + ".txt") << touches;
            arguments.insert(arguments.end(), {"--touches", m_Bundle + "/" + name + ".txt"});
        }
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ChildResult run = RunPlay(arguments, {"XDG_DATA_HOME=" + saves, "RADIR_ERROR_LOG=" + errors}, true);
        m_Errors = ReadWholeFile(errors);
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

    // The first start, then the first two levels' first completions: the special first level,
    // then 0:1 with goals A and B.
    void CompleteTheFirstTwoLevels()
    {
        ASSERT_EQ(Prepare("first").exitCode, 0);
        const ChildResult intro
            = Prepare("intro", 900, ReadWholeFile(std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Levels/Intro-finish.txt"),
                {"--level", "0:0", "--seed", "7"});
        ASSERT_NE(intro.output.find("record completed"), std::string::npos) << intro.output;
        const ChildResult meadow
            = Prepare("meadow", 600, ReadWholeFile(std::string(RADIR_LEVEL_TOUCHES_DIR) + "/level-finish-touches.txt"),
                {"--level", "0:1", "--seed", "7"});
        ASSERT_NE(meadow.output.find("goals AB"), std::string::npos) << meadow.output;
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
    EXPECT_NE(ReadWholeFile(m_Saves + "/Radir/Preferences.txt").find("FirstRunDone=1"), std::string::npos);

    const ChildResult second = Start("second");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(second);
    ExpectScreens("second", 120, Shown::kMenu);
    // The splash's title block carries the game's name.
    ScenePixels splash;
    ASSERT_TRUE(DecodeScreenshot(FramePath("second", 60), splash));
    const float white[3] = {255.0f, 255.0f, 255.0f};
    constexpr float kUnits = SampleUiBuilder::kReferenceHeight / 10.0f;
    EXPECT_TRUE(FrameBoxHolds(splash, 0.0f, kSampleSplashTitleY * kUnits, kSampleSplashTitleWidth * kUnits,
        kSampleSplashTitleHeight * kUnits, white))
        << "the name on the splash";
}

// The bytes of a colour under a lock's shade.
void UnderTheLock(const float (&bytes)[3], float (&shaded)[3])
{
    for (int c = 0; c < 3; ++c)
        shaded[c] = bytes[c] * (1.0f - kSampleLockColour[3]) + kSampleLockColour[c] * 255.0f * kSampleLockColour[3];
}

// From the menu of a later start: the play button opens the world select 0.4 s after the tap;
// there the goal count shows 0 and the second world its lock, and a tap on it stays there.
TEST_F(GameStart, ThePlayButtonOpensTheWorldSelectWhoseSecondWorldIsLocked)
{
    ASSERT_EQ(Prepare("first").exitCode, 0);
    // Points of the view are half the canvas units: the play button, then the second world.
    const std::string touches = "2.6 0 began 333 207\n2.65 0 ended 333 207\n"
                                "3.6 0 began 473 202\n3.65 0 ended 473 202\n";
    const ChildResult run = Start("menu", 300, touches, {"--audio-wav", m_Bundle + "/menu.wav"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(run);
    // The splash is silent; the menu's UI sound plays as the menu opens (2.0 s), in the mix.
    EXPECT_EQ(WavPeakBetween(m_Bundle + "/menu.wav", 0.2, 1.9), 0.0);
    EXPECT_GT(WavPeakBetween(m_Bundle + "/menu.wav", 2.0, 2.5), 0.02);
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
    ColourBytes(kSampleButtonColour, button);
    UnderTheLock(button, lockOverButton);
    EXPECT_TRUE(FrameBoxHolds(menu, 0.0f, 180.0f, 900.0f, 160.0f, white)) << "the title";
    EXPECT_TRUE(FrameBoxHolds(menu, 0.0f, kSampleMenuPlayY, 400.0f, 120.0f, white)) << "the play button's label";
    // Under the play button, and under the world buttons right of the back button, the
    // background alone: the screens' animator draws nothing of its own.
    float menuBackground[3], worldsBackground[3];
    ColourBytes(kSampleMenuBackground, menuBackground);
    ColourBytes(kSampleWorldSelectBackground, worldsBackground);
    EXPECT_TRUE(FrameBoxIsOnly(menu, 0.0f, -290.0f, 1334.0f, 170.0f, menuBackground)) << "the menu's foot";
    EXPECT_TRUE(FrameBoxIsOnly(worlds, 160.0f, -330.0f, 1000.0f, 90.0f, worldsBackground)) << "the world select's foot";
    EXPECT_TRUE(FrameBoxHolds(worlds, 0.0f, 270.0f, 900.0f, 100.0f, white)) << "the title";
    EXPECT_TRUE(FrameBoxHolds(worlds, 430.0f, 135.0f, 300.0f, 90.0f, white)) << "the goal count";
    EXPECT_TRUE(FrameBoxHolds(worlds, -kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, white))
        << "the first world's name";
    EXPECT_TRUE(FrameBoxHolds(worlds, -kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, button))
        << "the first world open";
    EXPECT_TRUE(FrameBoxHolds(worlds, kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, lockOverButton))
        << "the second world's lock";
    EXPECT_FALSE(FrameBoxHolds(worlds, kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, button))
        << "the second world under its lock";
    EXPECT_FALSE(FrameBoxHolds(worlds, kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 40.0f, white))
        << "the lock's shackle clear of the locked world's name";
}

// Once the first world's last level is completed, the next visit to the world select plays the
// second world's unlock: its lock shows over it, then goes, and the screen takes input again: a
// tap on the second world at 7.0 s opens its level list.
TEST_F(GameStart, TheFirstWorldsLastLevelUnlocksTheSecondWorldOnTheNextVisit)
{
    ASSERT_EQ(Prepare("first").exitCode, 0);
    const ChildResult finish = Prepare("finish", 900,
        ReadWholeFile(std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Levels/Level1_3-finish.txt"), {"--level", "0:3", "--seed", "7"});
    ASSERT_NE(finish.output.find("record completed"), std::string::npos) << finish.output;
    const std::string touches = "2.6 0 began 333 207\n2.65 0 ended 333 207\n"
                                "7.0 0 began 473 202\n7.05 0 ended 473 202\n";
    const ChildResult run = Start("unlock", 540, touches);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(run);
    float button[3], lockOverButton[3];
    ColourBytes(kSampleButtonColour, button);
    UnderTheLock(button, lockOverButton);
    // The frame of the world select from which the second world shows open, its lock gone.
    int opened = 0;
    for (int frame = 200; frame <= 410 && opened == 0; frame += 10)
    {
        ScenePixels image;
        ASSERT_TRUE(DecodeScreenshot(FramePath("unlock", frame), image)) << frame;
        const bool locked = FrameBoxHolds(image, kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, lockOverButton);
        const bool open = FrameBoxHolds(image, kSampleWorldButtonX, kSampleWorldButtonY, 440.0f, 260.0f, button);
        if (frame == 200)
            EXPECT_TRUE(locked && !open) << "the lock before its unlock";
        else if (open && !locked)
            opened = frame;
    }
    EXPECT_GT(opened, 200) << "the unlock ends before the tap";
    EXPECT_EQ(NameOf(FrameOf("unlock", 410)), std::string(NameOf(Shown::kWorldSelect)));
    EXPECT_EQ(NameOf(FrameOf("unlock", 540)), std::string(NameOf(Shown::kLevelSelect))) << "the tap was taken";
}

// From a later start's menu: the play button, then the first world (in points of the view, half
// the canvas units); its level list shows from 4.0 s on.
constexpr const char* kToTheFirstWorld = "2.6 0 began 333 207\n2.65 0 ended 333 207\n"
                                         "3.6 0 began 193 202\n3.65 0 ended 193 202\n";

// From the world select the first world opens its level list, centred on its first level (open,
// named); the next button pages to the second, locked one, whose tap shows the locked popup
// until its button closes it; the previous button pages back and a tap on the first level starts
// it.
TEST_F(GameStart, TheFirstWorldListsItsLevelsStartsTheOpenOneAndRefusesALockedOne)
{
    ASSERT_EQ(Prepare("first").exitCode, 0);
    // In points: play, the first world, next, the centred tile, the popup's button 1.2 s after the
    // popup (it takes no answer while it opens, until its opening clip's event half a second in),
    // previous, the centred tile.
    const std::string touches = std::string(kToTheFirstWorld)
        + "4.6 0 began 633 182\n4.65 0 ended 633 182\n"
          "5.6 0 began 333 182\n5.65 0 ended 333 182\n"
          "6.8 0 began 333 227\n6.85 0 ended 333 227\n"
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
    ColourBytes(kSampleButtonColour, button);
    ColourBytes(kSamplePopupColour, popup);
    UnderTheLock(button, lockOverButton);
    UnderTheLock(white, lockOverWhite);
    const float tileY = kSampleLevelStripY;
    for (const ScenePixels* open : {&first, &back})
    {
        EXPECT_TRUE(FrameBoxHolds(*open, 0.0f, tileY + 10.0f, 380.0f, 80.0f, white)) << "the first level's name";
        EXPECT_TRUE(FrameBoxHolds(*open, 0.0f, tileY, kSampleLevelTileWidth, kSampleLevelStripHeight, button))
            << "the first level open";
        EXPECT_FALSE(FrameBoxHolds(*open, 0.0f, tileY, kSampleLevelTileWidth, kSampleLevelStripHeight, lockOverButton))
            << "the first level without a lock";
    }
    EXPECT_TRUE(FrameBoxHolds(first, 500.0f, 265.0f, 300.0f, 70.0f, white)) << "the goal count";
    EXPECT_TRUE(FrameBoxHolds(second, 0.0f, tileY + 10.0f, 380.0f, 80.0f, lockOverWhite))
        << "the second level's name under its lock";
    EXPECT_TRUE(FrameBoxHolds(second, 0.0f, tileY, kSampleLevelTileWidth, kSampleLevelStripHeight, lockOverButton))
        << "the second level's lock";
    for (const ScenePixels* shown : {&first, &second, &closed})
        EXPECT_FALSE(FrameBoxHolds(*shown, 0.0f, 0.0f, kSamplePopupWidth, kSamplePopupHeight, popup)) << "no popup";
    EXPECT_TRUE(FrameBoxHolds(refused, 0.0f, 0.0f, kSamplePopupWidth, kSamplePopupHeight, popup)) << "the locked popup";
    EXPECT_TRUE(FrameBoxHolds(refused, 0.0f, 50.0f, kSamplePopupWidth - 40.0f, 100.0f, white)) << "the popup's text";
}

// A completed level's tile carries its leaderboard once the strip rests on it: level 0:1 finished
// (through --level) with a player signed in to the game service, whose board holds two more
// players' scores. The first world's list jumps to the level (the first that changed since the
// list last showed it: nothing shown yet, so it still shows locked), and 0.7 s later its board
// comes from the service: the top list, three rows, the player's own (7.58 s) last as the board
// ranks times, behind Eve's 7.3 s and Bob's 7.4 s. The friends tab shows the rows among friends
// (Eve, not Bob) and is a saved setting.
TEST_F(GameStart, ACompletedLevelsTileShowsItsLeaderboardOnceTheStripRestsOnIt)
{
    const std::string service = m_Saves + "/Radir/Library/GameService";
    std::filesystem::create_directories(service);
    std::ofstream(service + "/players.txt") << "local\tme\tMe\t\t0\nplayer\teve\tEve\t\t1\nplayer\tbob\tBob\t\t0\n"
                                            << SampleBoardFixtures();
    std::ofstream(service + "/store.txt") << "S\tradir.board.1_1\teve\t7300\t1\nS\tradir.board.1_1\tbob\t7400\t1\n";
    ASSERT_EQ(Prepare("first").exitCode, 0);
    const ChildResult finish
        = Prepare("finish", 600, ReadWholeFile(std::string(RADIR_LEVEL_TOUCHES_DIR) + "/level-finish-touches.txt"),
            {"--level", "0:1", "--seed", "7"});
    ASSERT_EQ(finish.exitCode, 0) << finish.output;
    ASSERT_NE(finish.output.find("record completed"), std::string::npos) << finish.output;

    // Then the friends tab.
    const std::string touches = std::string(kToTheFirstWorld) + "6.0 0 began 264 239\n6.05 0 ended 264 239\n";
    const ChildResult run = Start("board", 420, touches);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(run);
    ScenePixels entered, top, friends;
    for (auto [frame, image] : {std::pair {260, &entered}, {340, &top}, {420, &friends}})
        ASSERT_TRUE(DecodeScreenshot(FramePath("board", frame), *image)) << "frame " << frame;
    float button[3], lockOverButton[3], board[3];
    ColourBytes(kSampleButtonColour, button);
    ColourBytes(kSampleLeaderboardBoardColour, board);
    UnderTheLock(button, lockOverButton);
    // The board's rows, right of the tabs, under the level's name.
    const float boardX = 55.0f, boardY = kSampleLevelStripY - 90.0f;
    for (const ScenePixels* shown : {&entered, &top, &friends})
        EXPECT_TRUE(FrameBoxHolds(*shown, 0.0f, kSampleLevelStripY, kSampleLevelTileWidth, 100.0f, lockOverButton))
            << "the level as the list last showed it";
    EXPECT_FALSE(FrameBoxHolds(entered, boardX, boardY, 260.0f, 90.0f, board)) << "no board before the strip rests";
    // The board's pixels (its canvas box: 270 x 96 round the board's centre), how many of them
    // are lit by the rows' small text, and how many are the local player's yellow (with the sum
    // of their rows down the box).
    struct Lit
    {
        int white = 0, yellow = 0, yellowRows = 0;
    };
    auto rows = [&](const ScenePixels& image, Lit* lit)
    {
        std::string pixels;
        const int left = image.width / 2 + int(boardX) - 135, top = image.height / 2 - int(boardY) - 48;
        for (int row = top; row < top + 96; ++row)
        {
            pixels.append(reinterpret_cast<const char*>(image.At(left, row)), 270 * 4);
            for (int column = left; column < left + 270; ++column)
            {
                const uint8_t* pixel = image.At(column, row);
                lit->white += pixel[0] > 180 && pixel[2] > 180;
                const bool yellow = pixel[0] > 180 && pixel[2] < 120;
                lit->yellow += yellow;
                lit->yellowRows += yellow ? row - top : 0;
            }
        }
        return pixels;
    };
    Lit topLit, friendsLit;
    const std::string topRows = rows(top, &topLit), friendsRows = rows(friends, &friendsLit);
    for (const ScenePixels* shown : {&top, &friends})
        EXPECT_TRUE(FrameBoxHolds(*shown, boardX, boardY, 260.0f, 90.0f, board)) << "the board";
    EXPECT_GT(topLit.white, 200) << "its rows";
    EXPECT_GT(friendsLit.white, 100) << "its rows";
    // The player's row in the top list's three, centred on the board: the last (its pixels some
    // 72 rows down the box; the first row's some 25, the second's some 48).
    EXPECT_GT(topLit.yellow, 20) << "the player's row";
    EXPECT_GT(topLit.yellowRows / std::max(topLit.yellow, 1), 60) << "the player's row, last";
    EXPECT_NE(topRows, friendsRows) << "the friends' rows in place of everyone's";
    EXPECT_NE(ReadWholeFile(m_Saves + "/Radir/Preferences.txt").find("OptionChoice=1"), std::string::npos);
}

// After the first level's first completion the first world's list reveals what changed, once: the
// first level's progress bar fills and it turns completed (its mark in place of the bar), then the
// strip scrolls to the second level and unlocks it; the buttons come back only then. The next
// visit shows the first level completed at once, buttons and all.
TEST_F(GameStart, TheListRevealsAFirstCompletionOnceAndThenShowsItAtOnce)
{
    ASSERT_EQ(Prepare("first").exitCode, 0);
    const ChildResult finish = Prepare("finish", 900,
        ReadWholeFile(std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Levels/Intro-finish.txt"), {"--level", "0:0", "--seed", "7"});
    ASSERT_EQ(finish.exitCode, 0) << finish.output;
    ASSERT_NE(finish.output.find("record completed"), std::string::npos) << finish.output;
    for (const char* visit : {"reveal", "again"})
    {
        const ChildResult run = Start(visit, 480, kToTheFirstWorld);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(UnexpectedErrors(), "") << visit;
        ExpectCleanLog(run);
        EXPECT_EQ(run.output.find("LevelTile"), std::string::npos) << "no step started over another";
    }
    const float white[3] = {255.0f, 255.0f, 255.0f};
    float button[3], lockOverButton[3], bar[3];
    ColourBytes(kSampleButtonColour, button);
    UnderTheLock(button, lockOverButton);
    for (int c = 0; c < 3; ++c)
        bar[c] = button[c] * 0.6f;
    const float tileY = kSampleLevelStripY;
    // The progress bar's box and the completed mark's, on the centred tile.
    const float barY = tileY - kSampleLevelStripHeight / 2.0f + 60.0f, markY = barY + 10.0f;
    auto controls = [&](const ScenePixels& image) { return FrameBoxHolds(image, 0.0f, -300.0f, 300.0f, 100.0f, button); };
    std::vector<ScenePixels> reveal(49), again(49);
    for (int frame = 250; frame <= 480; frame += 10)
    {
        ASSERT_TRUE(DecodeScreenshot(FramePath("reveal", frame), reveal[size_t(frame / 10)])) << frame;
        ASSERT_TRUE(DecodeScreenshot(FramePath("again", frame), again[size_t(frame / 10)])) << frame;
    }
    // The bar part filled, then gone under the completed mark; no buttons meanwhile.
    int filling = 0, completed = 0, hidden = 0;
    for (int frame = 250; frame <= 480; frame += 10)
    {
        const ScenePixels& image = reveal[size_t(frame / 10)];
        const bool whiteBar = FrameBoxHolds(image, -100.0f, barY, 60.0f, 20.0f, white);
        const bool emptyBar = FrameBoxHolds(image, 100.0f, barY, 60.0f, 20.0f, bar);
        filling += whiteBar && emptyBar;
        completed += !whiteBar && !emptyBar && FrameBoxHolds(image, 0.0f, markY, 40.0f, 40.0f, white)
            && FrameBoxHolds(image, 0.0f, tileY, kSampleLevelTileWidth, 100.0f, button);
        hidden += !controls(image);
    }
    EXPECT_GT(filling, 0) << "the first level's bar filling";
    EXPECT_GT(completed, 0) << "the first level completed";
    EXPECT_GT(hidden, 5) << "the buttons hidden while the list reveals";
    // At the end: the second level centred, open (its bar empty, no lock), the buttons back.
    const ScenePixels& revealed = reveal[48];
    EXPECT_TRUE(controls(revealed));
    EXPECT_TRUE(FrameBoxHolds(revealed, 0.0f, barY, 60.0f, 20.0f, bar)) << "an empty bar";
    EXPECT_FALSE(FrameBoxHolds(revealed, 0.0f, tileY, kSampleLevelTileWidth, kSampleLevelStripHeight, lockOverButton))
        << "no lock";
    // The next visit, centred on the level last played, shows it completed from its first frame and
    // its buttons at once: nothing fills.
    for (int frame = 270; frame <= 480; frame += 10)
    {
        const ScenePixels& image = again[size_t(frame / 10)];
        EXPECT_TRUE(controls(image)) << "frame " << frame;
        EXPECT_TRUE(FrameBoxHolds(image, 0.0f, markY, 40.0f, 40.0f, white)) << "frame " << frame;
        EXPECT_FALSE(FrameBoxHolds(image, -100.0f, barY, 60.0f, 20.0f, white)) << "frame " << frame;
    }
}

namespace
{
// The largest step between two neighbouring pixels of a column of the frame, from `top` down to
// `bottom` (canvas units from the centre, as FrameBoxHolds counts them), over the three colours.
float LargestStepDown(const ScenePixels& image, float x, float top, float bottom)
{
    const int column = int(image.width / 2 + x);
    float largest = 0.0f;
    for (int row = int(image.height / 2 - top); row + 1 <= int(image.height / 2 - bottom); ++row)
        for (int c = 0; c < 3; ++c)
        {
            const size_t at = (size_t(row) * size_t(image.width) + size_t(column)) * 4 + size_t(c);
            largest = std::max(largest, std::fabs(float(image.rgba[at]) - float(image.rgba[at + size_t(image.width) * 4])));
        }
    return largest;
}
} // namespace

// From a save whose first level is completed: the list plays its reveal, the next button pages
// twice to the level behind the goal lock, whose tap (8.8 s) brings its popup: behind the popup the
// list is blurred (the sharp top edge of the tile and the edge of the back button are gone), the
// popup itself sharp.
TEST_F(GameStart, AListsPopupBlursTheListBehindIt)
{
    ASSERT_EQ(Prepare("first").exitCode, 0);
    const ChildResult finish = Prepare("finish", 900,
        ReadWholeFile(std::string(RADIR_LEVEL_TOUCHES_DIR) + "/Levels/Intro-finish.txt"), {"--level", "0:0", "--seed", "7"});
    ASSERT_NE(finish.output.find("record completed"), std::string::npos) << finish.output;
    const std::string touches = std::string(kToTheFirstWorld)
        + "7.0 0 began 633 182\n7.05 0 ended 633 182\n"
          "7.8 0 began 633 182\n7.85 0 ended 633 182\n"
          "8.8 0 began 333 182\n8.85 0 ended 333 182\n";
    const ChildResult run = Start("blur", 620, touches);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectCleanLog(run);

    ScenePixels before, popup;
    ASSERT_TRUE(DecodeScreenshot(FramePath("blur", 510), before));
    ASSERT_TRUE(DecodeScreenshot(FramePath("blur", 600), popup));
    float box[3];
    ColourBytes(kSamplePopupColour, box);
    EXPECT_FALSE(FrameBoxHolds(before, 0.0f, 0.0f, kSamplePopupWidth, kSamplePopupHeight, box)) << "no popup yet";
    EXPECT_TRUE(FrameBoxHolds(popup, 0.0f, 0.0f, kSamplePopupWidth - 20.0f, kSamplePopupHeight - 20.0f, box))
        << "the popup";
    // The tile's top edge above the popup, and the back button's top edge at the lower left.
    const float tileTop = kSampleLevelStripY + kSampleLevelStripHeight / 2.0f;
    const float backTop = 140.0f - SampleUiBuilder::kReferenceHeight / 2.0f;
    const float backX = 170.0f - SampleUiBuilder::kReferenceWidth / 2.0f;
    for (auto [x, y, what] : {std::tuple {0.0f, tileTop, "the tile's top edge"}, {backX, backTop, "the back button's"}})
    {
        EXPECT_GT(LargestStepDown(before, x, y + 12.0f, y - 12.0f), 30.0f) << what << ": sharp without the popup";
        EXPECT_LT(LargestStepDown(popup, x, y + 12.0f, y - 12.0f), 12.0f) << what << ": blurred behind it";
    }
    // The popup's own edge stays sharp.
    const float popupTop = kSamplePopupHeight / 2.0f;
    EXPECT_GT(LargestStepDown(popup, 0.0f, popupTop + 12.0f, popupTop - 12.0f), 30.0f) << "the popup's edge";
}

// A completed level's tile as the list reveals it and shows it later: after the first two levels'
// first completions (the special first level, then 0:1 with goals A and B), one visit reveals the
// first (its badge on its tile, on no other), the next the second's result: its plate first with
// no goal, then goal A, then A and B, never C. The visit after shows both at once with the
// medals, and as the next button pages on, the tiles fade and shrink away from the centre until
// the next one rests there at full size.
TEST_F(GameStart, ACompletedTileRevealsItsGoalsOneByOneAndShowsThemAtOnceLater)
{
    ASSERT_NO_FATAL_FAILURE(CompleteTheFirstTwoLevels());
    const std::string paged = std::string(kToTheFirstWorld) + "4.6 0 began 633 182\n4.65 0 ended 633 182\n";
    for (auto [visit, touches] : {std::pair {"special", kToTheFirstWorld}, {"goals", kToTheFirstWorld},
             {"held", paged.c_str()}})
    {
        const ChildResult run = Start(visit, 480, touches);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(UnexpectedErrors(), "") << visit;
        ExpectCleanLog(run);
        EXPECT_EQ(run.output.find("LevelTile"), std::string::npos) << "no step started over another";
    }
    float badge[3], medal[3], button[3];
    ColourBytes(kSampleTileBadgeColour, badge);
    ColourBytes(kSampleResultsMedal, medal);
    ColourBytes(kSampleButtonColour, button);
    const float rowY = kSampleLevelStripY - kSampleLevelStripHeight / 2.0f + kSampleTileResultBottom
        + kSampleTileResultHeight / 2.0f;
    auto frame = [&](const char* visit, int number)
    {
        ScenePixels image;
        EXPECT_TRUE(DecodeScreenshot(FramePath(visit, number), image)) << visit << " " << number;
        return image;
    };
    const auto hasBadge = [&](const ScenePixels& image)
    { return FrameBoxHolds(image, kSampleTileBadgeX, kSampleLevelStripY + kSampleTileBadgeY, 20.0f, 20.0f, badge); };
    // The list opens on the level last played, then jumps to the first one that changed.
    EXPECT_TRUE(hasBadge(frame("special", 300))) << "the special level's badge";
    EXPECT_FALSE(hasBadge(frame("special", 480))) << "the next level's tile has none";

    // The reveal's steps in order, each frame's plate and marks.
    std::vector<ScenePixels> goals;
    for (int number = 250; number <= 480; number += 10)
        goals.push_back(frame("goals", number));
    EXPECT_EQ(CentredTileGoalSteps(goals), "---A--AB-") << "no goal, then A, then A and B";

    for (int number : {250, 270})
    {
        const ScenePixels image = frame("held", number);
        EXPECT_EQ(CentredTileGoals(image), "AB-") << "frame " << number;
        const float cell = kSampleTileMedalsWidth / 3.0f;
        EXPECT_TRUE(FrameBoxHolds(image, kSampleTileMedalsX - cell, rowY, 8.0f, 8.0f, medal)) << "a medal";
        EXPECT_FALSE(FrameBoxHolds(image, kSampleTileMedalsX + cell, rowY, 8.0f, 8.0f, medal)) << "not the third";
    }
    // The next button's release at 4.65 s (frame 279): 0.18 s into the glide both tiles are far
    // enough from the centre to be faded; at rest the next one is whole again.
    const float strip = 2.0f * 520.0f;
    EXPECT_TRUE(FrameBoxHolds(frame("held", 270), 0.0f, kSampleLevelStripY, strip, kSampleLevelStripHeight, button));
    EXPECT_FALSE(FrameBoxHolds(frame("held", 290), 0.0f, kSampleLevelStripY, strip, kSampleLevelStripHeight, button))
        << "faded while away from the centre";
    // Its corners where the whole tile puts them: not scaled down, not raised.
    const ScenePixels rest = frame("held", 340);
    const float halfWidth = kSampleLevelTileWidth / 2.0f - 2.0f, halfHeight = kSampleLevelStripHeight / 2.0f - 2.0f;
    for (float x : {-halfWidth, halfWidth})
        for (float y : {-halfHeight, halfHeight})
            EXPECT_TRUE(FrameBoxHolds(rest, x, kSampleLevelStripY + y, 2.0f, 2.0f, button)) << x << ", " << y;
}

namespace
{
// The rows of the list's goal count (its number's box at the top right) that hold a white
// pixel: the number's height, which grows while the counter bumps.
int GoalCountRows(const ScenePixels& image)
{
    const int left = image.width / 2 + 350, top = image.height / 2 - 300;
    int rows = 0;
    for (int row = top; row < top + 70; ++row)
        for (int column = left; column < left + 300; ++column)
        {
            const size_t at = (size_t(row) * size_t(image.width) + size_t(column)) * 4;
            if (image.rgba[at] > 200 && image.rgba[at + 1] > 200 && image.rgba[at + 2] > 200)
            {
                ++rows;
                break;
            }
        }
    return rows;
}
} // namespace

// The list's goal counter and its goals popup as a visit reveals new goals: each goal revealed
// raises the count and bumps it (its number swells and settles), each bump starting anew, and
// when the last bump has settled the popup stands over the blurred list, once, until its OK
// closes it. A visit that reveals a completion with no new goal brings neither. The frames read
// as steps: R the list at rest, B its count bumped, P the popup.
TEST_F(GameStart, EachNewGoalBumpsTheListsGoalCountAndTheLastBringsThePopupUntilItsOk)
{
    ASSERT_NO_FATAL_FAILURE(CompleteTheFirstTwoLevels());
    const float okY = (SampleUiBuilder::kReferenceHeight / 2.0f - kSamplePopupOkY) / 2.0f;
    const std::string ok
        = "8.0 0 began 333.5 " + std::to_string(okY) + "\n8.05 0 ended 333.5 " + std::to_string(okY) + "\n";
    for (auto [visit, frames, touches] : {std::tuple {"special", 480, std::string(kToTheFirstWorld)},
             {"goals", 600, std::string(kToTheFirstWorld) + ok}})
    {
        const ChildResult run = Start(visit, frames, touches);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(UnexpectedErrors(), "") << visit;
        ExpectCleanLog(run);
    }
    float list[3];
    ColourBytes(kSampleLevelSelectBackground, list);
    for (auto [visit, frames, expected] : {std::tuple {"special", 480, "R"}, {"goals", 600, "RBRBRPR"}})
    {
        std::vector<ScenePixels> images;
        int rest = 0;
        for (int number = 10; number <= frames; number += 10)
        {
            ScenePixels& image = images.emplace_back();
            ASSERT_TRUE(DecodeScreenshot(FramePath(visit, number), image)) << visit << " " << number;
            if (PixelAt(image, 2, 2, list))
                rest = rest == 0 ? GoalCountRows(image) : std::min(rest, GoalCountRows(image));
        }
        std::string steps;
        for (const ScenePixels& image : images)
        {
            const char step = ListPopupShown(image)  ? 'P'
                : !PixelAt(image, 2, 2, list)        ? ' '
                : GoalCountRows(image) > rest * 1.15 ? 'B'
                                                     : 'R';
            if (step != ' ' && (steps.empty() || steps.back() != step))
                steps += step;
        }
        EXPECT_GT(rest, 20) << visit << ": the count's number";
        EXPECT_EQ(steps, expected) << visit;
    }
}
