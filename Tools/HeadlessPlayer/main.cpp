// HeadlessPlayer [--frames N] [--data FOLDER] [--audio-wav FILE]
//
// Runs the engine on a player data folder the way the host does, without graphics, for N frames
// (300 by default) as fast as they compute, then shuts it down. The audio mix follows the
// simulated time; --audio-wav writes it to a 16-bit WAV file.

#include "Tools/HeadlessPlayer/HeadlessPlayer.h"

#include <cstdio>

int main(int argc, char** argv)
{
    HeadlessPlayerOptions options;
    std::string error;
    if (!ParseHeadlessPlayerOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "HeadlessPlayer: %s\nusage: %s [--frames N] [--data FOLDER] [--audio-wav FILE]\n", error.c_str(), argv[0]);
        return 2;
    }
    return RunHeadlessPlayer(options, argc, argv);
}
