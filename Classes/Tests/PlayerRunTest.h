#pragma once

#include "Classes/RadirMain.h"
#include "Classes/Tests/ChildProcess.h"
#include "Classes/Tests/PlayerSetUps.h"
#include "Classes/Tests/SampleFramePixels.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

// The player run as a whole program, in a child, on sample data built into a bundle folder of
// its own: a test of the host's start-up or of what the player draws.
// How long a play or a data build may take before it counts as hung. A level played on a
// two-core machine under load, every frame drawn by the software rasteriser, took over the
// children's default of five minutes; the limit is there only to end a hang.
constexpr std::chrono::minutes kPlayTimeOut {20};

class PlayerRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Bundle = pattern;
        m_DataFolder = m_Bundle + "/Data";
    }

    void TearDown() override { std::filesystem::remove_all(m_Bundle); }

    void BuildData(const SampleDataOptions& options)
    {
        const std::string folder = m_DataFolder;
        const ChildResult built = BuildSampleDataInChild(folder, options, kPlayTimeOut);
        ASSERT_EQ(built.exitCode, 0) << built.output;
    }

    // The whole program on the data folder, with the extra arguments; `screen` stands in another
    // device's main screen, and `beforeMain` runs in the child first. With neither, this program
    // is started as the player, a process of its own; with either, a forked child of this one runs
    // it (and inherits what earlier tests left in this process).
    ChildResult RunPlayer(std::vector<std::string> arguments, const PlatformScreen* screen = nullptr,
        const std::function<void()>& beforeMain = nullptr)
    {
        if (screen == nullptr && beforeMain == nullptr)
            return RunPlayerWithSetUp(kNoPlayerSetUp, std::move(arguments));
        arguments.insert(arguments.begin(), {"RadirPlayer", "--data", m_DataFolder});
        return RunInChild(
            [&]
            {
                if (beforeMain)
                    beforeMain();
                if (screen != nullptr)
                    SetPlatformMainScreen(*screen);
                std::vector<char*> argv;
                for (std::string& argument : arguments)
                    argv.push_back(argument.data());
                return RadirMain(int(argv.size()), argv.data());
            },
            kPlayTimeOut);
    }

    // The player program itself, a process of its own: for what happens once per process (the GL
    // driver lookup), and for runs whose result must not depend on what this process did before
    // (instance ids, the order of one physics step's contacts). `environment` holds "NAME=value"
    // entries set for the run.
    ChildResult RunPlayerProgram(std::vector<std::string> arguments, const std::vector<std::string>& environment = {},
        bool errorsIntoOutput = false)
    {
        arguments.insert(arguments.begin(), {RADIR_PLAYER_PROGRAM, "--data", m_DataFolder});
        return RunProgram(std::move(arguments), environment, errorsIntoOutput, kPlayTimeOut);
    }

    // A play of the game as RunPlayerProgram runs it, its pixels drawn, multisampled, only where
    // a check can read them, since they are nearly all of a frame in the software rasteriser and
    // what the game plays does not depend on them: this program as the player, a play that writes
    // no frame (no "--screenshot-dir") with the "single-sampled" set-up, one that writes frames
    // with the "multisampled captures" set-up, whose written frames are the player's own. Every
    // other frame makes all its GL calls, and the driver discards its primitives and clears.
    ChildResult RunPlay(std::vector<std::string> arguments, const std::vector<std::string>& environment = {},
        bool errorsIntoOutput = false)
    {
        const char* setUp = PlaySetUp(arguments);
        return RunPlayerWithSetUp(setUp, std::move(arguments), environment, errorsIntoOutput);
    }

    static const char* PlaySetUp(const std::vector<std::string>& arguments)
    {
        return std::find(arguments.begin(), arguments.end(), "--screenshot-dir") != arguments.end()
            ? kCapturedFramesMultisampledSetUp
            : kSingleSampledSetUp;
    }

    // This test program as the player, a process of its own, with the set-up registered under
    // `setUp` (PlayerSetUps.h) done before its main; otherwise as RunPlayerProgram.
    ChildResult RunPlayerWithSetUp(const char* setUp, std::vector<std::string> arguments,
        std::vector<std::string> environment = {}, bool errorsIntoOutput = false)
    {
        AsPlayerWithSetUp(setUp, arguments, environment);
        return RunProgram(std::move(arguments), environment, errorsIntoOutput, kPlayTimeOut);
    }

    // The command line and environment of that run, for a test that starts it itself.
    void AsPlayerWithSetUp(const char* setUp, std::vector<std::string>& arguments, std::vector<std::string>& environment) const
    {
        arguments.insert(
            arguments.begin(), {std::filesystem::read_symlink("/proc/self/exe").string(), "--data", m_DataFolder});
        environment.push_back(std::string(kPlayerSetUpVariable) + "=" + setUp);
    }

    // The first frame of the data built with `options`, decoded; on the portrait screen unless
    // another is given.
    void ShootFirstFrame(const SampleDataOptions& options, const std::string& name, ScenePixels& image,
        const std::function<void()>& beforeMain = nullptr, const PlatformScreen* screen = nullptr)
    {
        BuildData(options);
        const std::string shots = m_Bundle + "/shots-" + name;
        const ChildResult run
            = RunPlayer({"--frames", "1", "--screenshot-every", "1", "--screenshot-dir", shots}, screen, beforeMain);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_TRUE(DecodeScreenshot(shots + "/frame-000001.png", image)) << run.output;
    }

    std::string m_Bundle;
    std::string m_DataFolder;
};

// A script component of the class on the game object; null, with the reason printed, when it
// cannot be added.
inline managed::Object* AddScriptComponent(Radir::GameObject& gameObject, managed::Class* klass)
{
    CoreString error;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, klass, &error));
    if (behaviour == nullptr)
        std::printf("cannot add a script: %s\n", error.c_str());
    return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
}
