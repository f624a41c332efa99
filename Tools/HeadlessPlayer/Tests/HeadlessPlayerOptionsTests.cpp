/*
 * Runs the option parser over a table of command lines and compares its result, and for accepted
 * lines the parsed values, with what each entry expects.
 */
#include "Tools/HeadlessPlayer/HeadlessPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct OptionsCase
{
    // Given without the program name, which the loop puts in front as argv[0].
    std::vector<const char*> arguments;
    bool accepted;
    int frames;
    // Null in the rejected entries, where the loop goes on to the next entry before reading it.
    const char* dataFolder;
    const char* audioWav = "";
};

TEST(HeadlessPlayerOptions, ParsesFramesDataFolderAndAudioFile)
{
    const OptionsCase cases[] = {
        {{}, true, 300, "Data"},
        {{"--frames", "30"}, true, 30, "Data"},
        {{"--frames", "0", "--data", "/tmp/x"}, true, 0, "/tmp/x"},
        {{"--audio-wav", "mix.wav", "--frames", "3"}, true, 3, "Data", "mix.wav"},
        {{"--audio-wav"}, false, 0, nullptr},
        {{"--frames", "-1"}, false, 0, nullptr},
        {{"--frames", "12x"}, false, 0, nullptr},
        {{"--frames"}, false, 0, nullptr},
        {{"--data"}, false, 0, nullptr},
        {{"--fast"}, false, 0, nullptr},
    };
    for (const OptionsCase& entry : cases)
    {
        std::vector<const char*> argv = {"HeadlessPlayer"};
        argv.insert(argv.end(), entry.arguments.begin(), entry.arguments.end());
        // Made afresh for each entry, so an option left out keeps its default, such as 300 frames.
        HeadlessPlayerOptions options;
        std::string error;
        const bool accepted = ParseHeadlessPlayerOptions(int(argv.size()), argv.data(), options, error);
        ASSERT_EQ(accepted, entry.accepted) << (argv.size() > 1 ? argv[1] : "");
        if (!accepted)
        {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.frames, entry.frames);
        EXPECT_EQ(options.dataFolder, entry.dataFolder);
        EXPECT_EQ(options.audioWav, entry.audioWav);
    }
}
} // namespace
