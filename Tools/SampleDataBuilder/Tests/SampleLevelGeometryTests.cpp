#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleLevelGeometry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// Every level scene of the build has a description whose frame reads: a start colour mode of 1
// or 2 and a finish past the start (progress is measured between the two).
TEST(SampleLevelDescription, EveryGameSceneHasOneThatReads)
{
    for (const std::string& scene : SampleGameSceneNames())
    {
        if (!std::filesystem::exists(SampleLevelDescriptionFolder() + "/" + scene + ".json"))
            continue; // the results scene is no level
        SampleLevelFrame frame;
        std::string error;
        EXPECT_TRUE(ReadSampleLevelFrame(scene, frame, error)) << error;
        EXPECT_GT(frame.finishX, frame.startX + 20.0f) << scene;
    }
}

// A description the builder cannot use is refused with a message naming the level and the fault.
TEST(SampleLevelDescription, AMissingOrMalformedOneIsRefusedWithItsFault)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "radir-level-descriptions";
    std::filesystem::create_directories(folder);
    struct Case
    {
        const char* text; // null: no file
        const char* fault;
    };
    const Case cases[] = {
        {nullptr, "no level description"},
        {"{\"finish\": 40,", "is not a JSON object"},
        {"[1, 2]", "is not a JSON object"},
        {"{\"startColourMode\": 1}", "'finish' is missing"},
        {"{\"finish\": \"far\", \"startColourMode\": 1}", "'finish' is missing or not a number"},
        {"{\"finish\": 40, \"startColourMode\": 3}", "neither 1 nor 2"},
        {"{\"finish\": 0, \"startColourMode\": 1}", "not past the start"},
        {"{\"finish\": 40, \"startColourMode\": 1, \"sky\": [1, 2]}", "'sky' is not three numbers"},
        {"{\"finish\": 40, \"startColourMode\": 1, \"style\": 2}", "'style' is neither 0 nor 1"},
    };
    for (const Case& entry : cases)
    {
        std::filesystem::remove(folder / "Level.json");
        if (entry.text != nullptr)
            std::ofstream(folder / "Level.json") << entry.text;
        SampleLevelFrame frame;
        std::string error;
        EXPECT_FALSE(ReadSampleLevelFrame("Level", frame, error, folder.string())) << entry.fault;
        EXPECT_NE(error.find(entry.fault), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}
