#pragma once

// The script classes of the menus around the levels: the world select, the level list with its
// tiles, leaderboard panels and paged strip, the settings screen and the menu buttons, the goal
// intro and the scene helpers, as the game's image lists them.
#include "Game/Flow/Screens/LevelLeaderboardPanel.h"
#include "Game/Flow/Screens/LevelSelectScreen.h"
#include "Game/Flow/Screens/LevelTile.h"
#include "Game/Flow/Screens/LevelTileLock.h"
#include "Game/Flow/Screens/LevelTileProgress.h"
#include "Game/Flow/Screens/LevelTileResult.h"
#include "Game/Flow/Screens/PageSnapper.h"
#include "Game/Flow/Screens/SnapScroller.h"

#define GAME_MENU_CLASSES                                                                                              \
    SnapScroller, SnapScrollEase, PageSnapper, LevelTileLock, LevelTileProgress, LevelTileResult, LevelTile,           \
        LevelTileFill, LevelLeaderboardPanel, LevelSelectScreen, LevelSelectStep, LevelSelectRoutine
