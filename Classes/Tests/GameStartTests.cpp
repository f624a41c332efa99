#include "Classes/Tests/PlayerRunTest.h"
#include "Tools/SampleDataBuilder/SampleMenuScenes.h"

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

enum class Shown
{
    kSplash,
    kLevel,
    kMenu,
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
    default:
        return "something else";
    }
}

// What the frame shows, told by its colours: the splash's background and title, the menu's
// background, or the level's runner in its tint.
Shown ShownIn(const std::string& path)
{
    ScenePixels image;
    if (!DecodeScreenshot(path, image))
        return Shown::kOther;
    float splash[3], title[3], menu[3];
    Bytes(kSampleSplashBackground, splash);
    Bytes(kSampleSplashTitle, title);
    Bytes(kSampleMenuBackground, menu);
    const float runner[3] = {230.0f, 77.0f, 51.0f};
    if (PixelAt(image, 2, 2, splash) && Holds(image, title))
        return Shown::kSplash;
    if (PixelAt(image, 2, 2, menu))
        return Shown::kMenu;
    return Holds(image, runner) ? Shown::kLevel : Shown::kOther;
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

    // The player with a frame every 10; the save folder is the same on every run.
    ChildResult Start(const std::string& name)
    {
        const std::string shots = m_Bundle + "/shots-" + name;
        const std::string errors = m_Bundle + "/errors-" + name + ".log";
        const std::string saves = m_Saves;
        ChildResult run = RunPlayer({"--frames", "160", "--screenshot-every", "10", "--screenshot-dir", shots}, nullptr,
            [saves, errors]
            {
                setenv("XDG_DATA_HOME", saves.c_str(), 1);
                setenv("RADIR_ERROR_LOG", errors.c_str(), 1);
                dup2(STDOUT_FILENO, STDERR_FILENO);
            });
        m_Errors = ReadText(errors);
        return run;
    }

    Shown FrameOf(const std::string& name, int frame)
    {
        char file[32];
        std::snprintf(file, sizeof(file), "frame-%06d.png", frame);
        return ShownIn(m_Bundle + "/shots-" + name + "/" + file);
    }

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
    ExpectScreens("first", 140, Shown::kLevel);
    EXPECT_NE(ReadText(m_Saves + "/Radir/Preferences.txt").find("FirstRunDone=1"), std::string::npos);

    const ChildResult second = Start("second");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(UnexpectedErrors(), "");
    ExpectScreens("second", 120, Shown::kMenu);
}
