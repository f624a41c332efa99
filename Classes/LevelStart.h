#pragma once

#include <cstdint>
#include <string>

namespace Game
{
// Starting a run directly in one level of the catalog (the player's --level): checks the level
// against the catalog in the resources and its scene against the build list, then sets the level
// request so the scene plays that level. 0 with the scene's build index; else one line in `error`
// and the exit status: 1 when no catalog reads from the data, 2 when the level is not one of it.
// Needs the global managers and the scripting runtime.
int PrepareLevelStart(int32_t world, int32_t level, int& buildIndex, std::string& error);
} // namespace Game

// The player's --level, kept from the options until the engine can check it.
struct RequestedLevel
{
    int32_t world = 0;
    int32_t level = 0;
};
void SetRequestedLevel(const RequestedLevel* level);
bool HasRequestedLevel();
// Before the first scene loads: the requested level's scene becomes the first scene, or the run
// stops with one line on the error output and status 1 or 2 (no frame has run then).
void ApplyRequestedLevel();
// After the first scene loaded, in a --level run: the managers the boot scene would have made (the
// game service's, the recorder's), the recorder's started before the level's first frame.
void StartRequestedLevelServices();
// At exit, after a --level run: "RadirPlayer: level W:L: <the play summary>, recording <the
// recorder's last recording and its metadata>, replays <its playbacks>"; after a run from the
// first scene that played a level: "RadirPlayer: play: " and the same.
void PrintLevelSummary();
