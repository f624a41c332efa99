#include "Game/Flow/PlaySummary.h"

#include <gtest/gtest.h>

// The closing line the player prints after a level: the tests of the shipped level scripts read
// the death rules and the record's goals from it, the results tests the achievements and the menu
// request.
TEST(PlaySummaryFormat, ListsTheDeathRulesInOrderAndTheRecordsGoals)
{
    Game::PlaySummary::Clear();
    Game::PlaySummary::NoteState(1);
    EXPECT_EQ(Game::PlaySummary::Format(), "states 1, deaths 0, level time -, scores -, record -, achievements -, menu request -, "
                                           "hud time -, results time -");
    for (const char* rule : {"seam", "fall"})
    {
        Game::PlaySummary::NoteDeathRule(rule);
        Game::PlaySummary::NoteDeath();
    }
    Game::PlaySummary::NoteState(4);
    Game::PlaySummary::NoteLevelTime(7.5f);
    Game::PlaySummary::NoteHudTime("07.50");
    Game::PlaySummary::NoteScore("board", 7500);
    Game::PlaySummary::NoteRecord(true, 7.5f, {true, false, true});
    Game::PlaySummary::NoteAchievement("radir.first.perfect");
    Game::PlaySummary::NoteAchievement("radir.first.gold");
    Game::PlaySummary::NoteMenuRequest(2, 0, 1);
    EXPECT_EQ(Game::PlaySummary::Format(), "states 1 4, deaths 2 (seam, fall), level time 7.500 s, scores board=7500, "
                                           "record completed best 7.500 s goals AC, achievements radir.first.perfect "
                                           "radir.first.gold, menu request 2 0:1, hud time 07.50, results time -");
    Game::PlaySummary::NoteRecord(true, 7.5f, {false, false, false});
    EXPECT_NE(Game::PlaySummary::Format().find("goals -"), std::string::npos);
    Game::PlaySummary::Clear();
}
