/*
 * Collects what happens during play into one shared record and writes it out as a single line of
 * text. Some notes append to a list or raise a count, others overwrite the previous value, so the
 * line shows full sequences for the first kind and the latest value for the second. Formatting
 * leaves the record unchanged, and clearing starts it afresh. The record has no lock, so its
 * callers must share one thread.
 */
#include "Game/Flow/PlaySummary.h"

#include <cstdio>
#include <optional>

namespace Game
{
namespace
{
// The optional members tell a value never noted from a noted zero. The two text times start as "-"
// instead, so `Format` can print them as they are.
struct SummaryState
{
    std::vector<int32_t> states;
    int32_t deaths = 0;
    std::vector<std::string> deathRules;
    std::optional<float> levelTime;
    std::string hudTime = "-";
    std::string resultsTime = "-";
    std::vector<std::pair<std::string, int32_t>> scores;
    std::optional<std::pair<bool, float>> record;
    std::array<bool, 3> goals {};
    std::vector<std::string> achievements;
    std::optional<std::string> menuRequest;
};

// 12.5 becomes "12.500 s". The buffer holds ordinary times, and `snprintf` cuts a longer text to
// fit.
std::string Seconds(float seconds)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f s", double(seconds));
    return text;
}

// Built at the first call, so a note can arrive before any other set-up.
SummaryState& Summary()
{
    static SummaryState summary;
    return summary;
}
} // namespace

void PlaySummary::NoteState(int32_t state)
{
    Summary().states.push_back(state);
}

void PlaySummary::NoteDeath()
{
    ++Summary().deaths;
}

// Copies the text, so the pointer must be valid and not null only during the call.
void PlaySummary::NoteDeathRule(const char* rule)
{
    Summary().deathRules.emplace_back(rule);
}

void PlaySummary::NoteLevelTime(float seconds)
{
    Summary().levelTime = seconds;
}

void PlaySummary::NoteHudTime(const std::string& text)
{
    Summary().hudTime = text;
}

void PlaySummary::NoteResultsTime(const std::string& text)
{
    Summary().resultsTime = text;
}

void PlaySummary::NoteScore(const std::string& board, int32_t milliseconds)
{
    Summary().scores.emplace_back(board, milliseconds);
}

// The goals belong to the record: `Format` prints them only once a record has been noted, and a
// later record replaces both.
void PlaySummary::NoteRecord(bool completed, float bestTime, const std::array<bool, 3>& goals)
{
    Summary().record = std::pair<bool, float>(completed, bestTime);
    Summary().goals = goals;
}

void PlaySummary::NoteAchievement(const std::string& identifier)
{
    Summary().achievements.push_back(identifier);
}

// Mode 1, world 2 and level 3 are kept as "1 2:3".
void PlaySummary::NoteMenuRequest(int32_t mode, int32_t world, int32_t level)
{
    Summary().menuRequest = std::to_string(mode) + " " + std::to_string(world) + ":" + std::to_string(level);
}

void PlaySummary::Clear()
{
    Summary() = SummaryState {};
}

// Refers to the live list, which grows with later notes and empties on `Clear`; copy it to keep a
// snapshot.
const std::vector<int32_t>& PlaySummary::States()
{
    return Summary().states;
}

int32_t PlaySummary::Deaths()
{
    return Summary().deaths;
}

std::string PlaySummary::Format()
{
    const SummaryState& summary = Summary();
    std::string text = "states";
    for (int32_t state : summary.states)
        text += " " + std::to_string(state);
    if (summary.states.empty())
        text += " -";
    text += ", deaths " + std::to_string(summary.deaths);
    // The first rule opens the bracket and the line after the loop closes it only if there was
    // one: rules a and b give " (a, b)", no rules give nothing. Rules are noted apart from the
    // death count, so their number can differ from it.
    for (size_t rule = 0; rule < summary.deathRules.size(); ++rule)
        text += (rule == 0 ? " (" : ", ") + summary.deathRules[rule];
    text += summary.deathRules.empty() ? ", level time " : "), level time ";
    text += summary.levelTime.has_value() ? Seconds(*summary.levelTime) : "-";
    text += ", scores";
    for (const auto& [board, milliseconds] : summary.scores)
        text += " " + board + "=" + std::to_string(milliseconds);
    if (summary.scores.empty())
        text += " -";
    text += ", record ";
    if (summary.record.has_value())
    {
        text += std::string(summary.record->first ? "completed" : "open") + " best " + Seconds(summary.record->second);
        text += " goals ";
        // A reached goal prints as the letter of its position: true, false, true gives "AC", and
        // none reached gives "-".
        for (size_t goal = 0; goal < summary.goals.size(); ++goal)
            text += summary.goals[goal] ? std::string(1, char('A' + goal)) : "";
        if (summary.goals == std::array<bool, 3> {})
            text += "-";
    }
    else
        text += "-";
    text += ", achievements";
    for (const std::string& identifier : summary.achievements)
        text += " " + identifier;
    if (summary.achievements.empty())
        text += " -";
    text += ", menu request " + summary.menuRequest.value_or("-");
    text += ", hud time " + summary.hudTime + ", results time " + summary.resultsTime;
    return text;
}
} // namespace Game
