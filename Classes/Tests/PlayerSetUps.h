#pragma once

// Set-ups a test installs in a player run of its own (hooks that watch or add to the scene), run
// by name by this test program started as the player: RADIR_PLAYER_SETUP=<name> in its
// environment makes the program the player, the set-up done first. A player run so needs no
// fork of the test process, whose objects, GL driver state and threads the child would inherit.
using PlayerSetUp = void (*)();

constexpr const char* kPlayerSetUpVariable = "RADIR_PLAYER_SETUP";
// The set-up that does nothing: the player as the player program runs, in this program.
constexpr const char* kNoPlayerSetUp = "none";
// The player drawing without multisampling and, but for a frame whose screenshot is asked for,
// without pixels (SingleSampledPlays.cpp): for plays that write no frame.
constexpr const char* kSingleSampledSetUp = "single-sampled";
// The player drawing the pixels of only the frames it writes, those multisampled
// (SingleSampledPlays.cpp): for plays that write frames.
constexpr const char* kCapturedFramesMultisampledSetUp = "multisampled captures";

// Registers at static initialisation: `[[maybe_unused]] const bool s_Registered =
// RegisterPlayerSetUp("...", &Function);`. A name is registered once.
bool RegisterPlayerSetUp(const char* name, PlayerSetUp setUp);
// The set-up registered under the name; null when none is.
PlayerSetUp FindPlayerSetUp(const char* name);
