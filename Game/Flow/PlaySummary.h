#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Game
{
// What a headless run of the game did, for the line the player prints at exit: each state the
// session entered (across reloads), the runner's deaths, the last completed level's time and the
// scores reported. Main thread only; kept for the whole process.
class PlaySummary
{
public:
    static void NoteState(int32_t state);
    static void NoteDeath();
    // The death rule that fired (fall, colour, switch, uncoloured, seam), in order.
    static void NoteDeathRule(const char* rule);
    static void NoteLevelTime(float seconds);
    // The time texts as the head-up display kept it at the finish and as the results screen shows it.
    static void NoteHudTime(const std::string& text);
    static void NoteResultsTime(const std::string& text);
    static void NoteScore(const std::string& board, int32_t milliseconds);
    // The level's record as saved after a completion, with its goals A, B and C.
    static void NoteRecord(bool completed, float bestTime, const std::array<bool, 3>& goals);
    // Each achievement reported to the game service; the last menu entry request (mode, world,
    // level).
    static void NoteAchievement(const std::string& identifier);
    static void NoteMenuRequest(int32_t mode, int32_t world, int32_t level);
    static void Clear();

    // "states 1 3 1 4, deaths 1, level time 5.460 s, scores radir.board.1_1=5460, record completed
    // best 5.460 s goals A, achievements radir.first.gold, menu request 2 0:1, hud time 05.46, results
    // time 0:05.460"; "-" for what there was none of ("record -" before any completion).
    static std::string Format();

    static const std::vector<int32_t>& States();
    static int32_t Deaths();
};
} // namespace Game
