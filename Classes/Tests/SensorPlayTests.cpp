#include "Classes/HostState.h"
#include "Classes/Tests/PlayerRunTest.h"
#include "Platform/AppKit/RunLoop.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Platform/iOS/MotionSensors.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "ScriptApi/Input/Input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

// The player run with a sensor script, on the game's landscape screen (content orientation 3,
// landscape left, turns a device vector (x, y, z) to (-y, x, z)). Frames run at every second
// refresh of the 60 Hz display, the odd ones from activation on; a reading due at a time reaches
// the first frame at or after it.
namespace
{
managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

bool HeldKey(const char* name)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKey(KeyNameToCode(name));
}

// Once per frame, lines "<refresh> <reading>": the acceleration queue, the motion stores, what
// the script API reads of the joysticks, and what the input manager holds for joysticks 1 and 2.
void PrintFrameReadings(Camera&)
{
    static uint32_t printed = ~0u;
    if (GetTouchFrameCounter() == printed)
        return;
    printed = GetTouchFrameCounter();
    const int refresh = int(RunLoop::Main().Now() * RunLoop::kRefreshRate + 0.5);
    std::ostringstream out;
    out << refresh << " queue";
    for (int i = 0; i < GetAccelerationEventCount(); ++i)
    {
        AccelerationEvent event {};
        GetAccelerationEvent(i, event);
        out << " (" << event.x << " " << event.y << " " << event.z << " dt " << event.deltaTime << ")";
    }
    const auto vector = [&](const char* name, const Vector3f& v) {
        out << "\n" << refresh << " " << name << " " << v.x << " " << v.y << " " << v.z;
    };
    vector("gyro", GetGyroRotationRate());
    vector("unbiased", GetGyroRotationRateUnbiased());
    vector("gravity", GetGravity());
    vector("user", GetUserAcceleration());
    float attitude[4];
    GetAttitude(attitude);
    out << "\n"
        << refresh << " attitude " << attitude[0] << " " << attitude[1] << " " << attitude[2] << " " << attitude[3];
    out << "\n"
        << refresh << " script horizontal " << RadirEngine::Input::GetAxisRaw(Text("Horizontal")) << " vertical "
        << RadirEngine::Input::GetAxisRaw(Text("Vertical")) << " A down "
        << RadirEngine::Input::GetKeyDown(Text("joystick 1 button 14")) << " pause down "
        << RadirEngine::Input::GetKeyDown(Text("joystick button 0"));
    out << "\n"
        << refresh << " held 1A " << HeldKey("joystick 1 button 14") << " 2A " << HeldKey("joystick 2 button 14")
        << " 1B " << HeldKey("joystick 1 button 13") << " 2B " << HeldKey("joystick 2 button 13");
    out << "\n" << refresh << " gyroscope feature " << GetHostState().gyroscopeFeature;
    std::printf("%s\n", out.str().c_str());
    std::fflush(stdout);
}

class SensorPlayTests : public PlayerRunTest
{
protected:
    void SetUp() override
    {
        PlayerRunTest::SetUp();
        SampleDataOptions options;
        options.landscape = true;
        BuildData(options);
    }

    // The readings of each frame by refresh and name ("gyro", "script", ...).
    std::map<std::string, std::string> Play(const std::string& script, int frames)
    {
        const std::string path = m_Bundle + "/sensors.txt";
        std::ofstream(path) << script;
        const ChildResult run = RunPlayer({"--frames", std::to_string(frames), "--sensors", path}, nullptr,
            [] { GetGlobalCallbacks().cameraRender.Register(&PrintFrameReadings); });
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::map<std::string, std::string> readings;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
        {
            std::istringstream words(line);
            std::string refresh, name;
            if (!(words >> refresh >> name) || refresh.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::string rest;
            std::getline(words, rest);
            readings[refresh + " " + name] = rest.empty() ? rest : rest.substr(1);
        }
        return readings;
    }
};
} // namespace

TEST_F(SensorPlayTests, MotionReadingsReachTheEngineOnTheFramesTheScriptGivesTurnedToTheScreen)
{
    std::map<std::string, std::string> frames = Play("0.105 accelerometer 0.1 0.2 -1\n"
                                                     "0.115 accelerometer 0.3 0.2 -1\n"
                                                     "0.14 accelerometer 0 0 -1\n"
                                                     "0.2 gyroscope 1 2 3\n"
                                                     "0.3 motion gravity 0 -1 0\n"
                                                     "0.3 motion rotation 0.5 0 0\n"
                                                     "0.3 motion user-acceleration 0 0 0.25\n"
                                                     "0.4 motion attitude 0 0 0.70710677 -0.70710677\n",
        40);
    // The two samples due between refreshes 6 and 7 both reach the frame at 7, the second 10 ms
    // after the first; the next frame's first sample starts its queue afresh.
    EXPECT_EQ(frames["5 queue"], "");
    EXPECT_EQ(frames["7 queue"], "(-0.2 0.1 -1 dt 0) (-0.2 0.3 -1 dt 0.01)");
    EXPECT_EQ(frames["9 queue"], "(-0 0 -1 dt 0.025)");
    EXPECT_EQ(frames["11 gyro"], "-0 0 0");
    EXPECT_EQ(frames["13 gyro"], "-2 1 3");
    EXPECT_EQ(frames["17 gravity"], "-0 0 0");
    EXPECT_EQ(frames["19 gravity"], "1 0 0");
    EXPECT_EQ(frames["19 unbiased"], "-0 0.5 0");
    EXPECT_EQ(frames["19 user"], "-0 0 0.25");
    // The upright attitude turned by the landscape-left quaternion; then the device's own
    // quarter turn about z, turned once more.
    EXPECT_EQ(frames["23 attitude"], "0 0 0.707107 -0.707107");
    EXPECT_EQ(frames["25 attitude"], "0 0 -1 0");
    EXPECT_EQ(frames["25 gyroscope"], "feature 1");
}

// Controllers come and go: each frame's walk numbers them in the order they connected, and a
// controller that leaves lets go of what it held.
TEST_F(SensorPlayTests, ControllersConnectAndDisconnectAsJoysticksTheScriptApiReads)
{
    std::map<std::string, std::string> frames = Play("0.1 controller 1 connect extended\n"
                                                     "0.1 controller 2 connect gamepad\n"
                                                     "0.2 controller 1 thumbstick left -1 0.5\n"
                                                     "0.2 controller 1 button a 1\n"
                                                     "0.2 controller 2 button b 1\n"
                                                     "0.3 controller 1 button a 0\n"
                                                     "0.4 controller 2 pause\n"
                                                     "0.5 controller 1 disconnect\n"
                                                     "0.6 controller 2 button a 1\n",
        40);
    // The project's Vertical axis inverts the reported minus y, so the stick's up is up, scaled
    // past the axis's dead zone of 0.19: (0.5 - 0.19) / 0.81.
    EXPECT_EQ(frames["11 script"], "horizontal 0 vertical 0 A down 0 pause down 0");
    EXPECT_EQ(frames["13 script"], "horizontal -1 vertical 0.382716 A down 1 pause down 0");
    EXPECT_EQ(frames["13 held"], "1A 1 2A 0 1B 0 2B 1");
    EXPECT_EQ(frames["15 script"], "horizontal -1 vertical 0.382716 A down 0 pause down 0");
    EXPECT_EQ(frames["19 held"], "1A 0 2A 0 1B 0 2B 1");
    // The gamepad got its pause handler on its first frame; the press shows for one frame.
    EXPECT_EQ(frames["25 script"], "horizontal -1 vertical 0.382716 A down 0 pause down 1");
    EXPECT_EQ(frames["27 script"], "horizontal -1 vertical 0.382716 A down 0 pause down 0");
    // The extended controller leaves: its sticks go, the gamepad is joystick 1 now.
    EXPECT_EQ(frames["31 held"], "1A 0 2A 0 1B 1 2B 0");
    EXPECT_EQ(frames["31 script"], "horizontal 0 vertical 0 A down 0 pause down 0");
    EXPECT_EQ(frames["37 held"], "1A 1 2A 0 1B 1 2B 0");
    EXPECT_EQ(frames["37 script"], "horizontal 0 vertical 0 A down 1 pause down 0");
    EXPECT_EQ(frames["37 gyroscope"], "feature 0") << "no gyroscope or device motion in the script";
}

// A sensor script the player cannot take stops it before launch, with status 2 and one line that
// names the file, as a touch script does.
TEST_F(SensorPlayTests, AnUnusableSensorScriptEndsWithStatusTwoBeforeLaunch)
{
    std::filesystem::create_directories(m_Bundle + "/Folder");
    std::ofstream(m_Bundle + "/bad.txt") << "0 accelerometer 0 0 -1\n0.1 controller 3 button a 1\n";
    std::ofstream(m_Bundle + "/binary.txt", std::ios::binary)
        << std::string {'\x7f', 'E', 'L', 'F', '\0', '\0', '\x01', '\xff'};
    const std::pair<std::string, std::string> cases[] = {
        {m_Bundle + "/Folder", "RadirPlayer: the sensor script '" + m_Bundle + "/Folder' is a folder\n"},
        {m_Bundle + "/missing.txt", "RadirPlayer: cannot read the sensor script '" + m_Bundle + "/missing.txt'\n"},
        {m_Bundle + "/bad.txt",
            "RadirPlayer: sensor script '" + m_Bundle + "/bad.txt': line 2: controller 3 is not connected\n"},
        {m_Bundle + "/binary.txt",
            "RadirPlayer: sensor script '" + m_Bundle
                + "/binary.txt': line 1: wants '<seconds> <sensor or controller> ...', the seconds a number of 0 "
                  "or more\n"},
    };
    for (const auto& [path, line] : cases)
    {
        const ChildResult run = RunPlayer({"--sensors", path}, nullptr, [] { dup2(STDOUT_FILENO, STDERR_FILENO); });
        EXPECT_EQ(run.exitCode, 2) << path;
        EXPECT_EQ(run.output, line);
    }
}
