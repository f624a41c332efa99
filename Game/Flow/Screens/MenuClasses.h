#pragma once

// The script classes of the menus around the levels: the world select, the level list with its
// tiles, leaderboard panels and paged strip, the settings screen and the menu buttons, the goal
// intro and the scene helpers, as the game's image lists them.
#include "Game/Flow/Screens/ButtonSound.h"
#include "Game/Flow/Screens/EffectsSlider.h"
#include "Game/Flow/Screens/EffectsToggle.h"
#include "Game/Flow/Screens/FixedSceneBootstrap.h"
#include "Game/Flow/Screens/GoalIntroScreen.h"
#include "Game/Flow/Screens/LanguageSwitch.h"
#include "Game/Flow/Screens/LevelLeaderboardPanel.h"
#include "Game/Flow/Screens/LevelSelectScreen.h"
#include "Game/Flow/Screens/LevelTile.h"
#include "Game/Flow/Screens/LevelTileLock.h"
#include "Game/Flow/Screens/LevelTileProgress.h"
#include "Game/Flow/Screens/LevelTileResult.h"
#include "Game/Flow/Screens/LockOverlay.h"
#include "Game/Flow/Screens/MenuBlurPopups.h"
#include "Game/Flow/Screens/MenuRunnerPose.h"
#include "Game/Flow/Screens/MenuSceneButton.h"
#include "Game/Flow/Screens/PageSnapper.h"
#include "Game/Flow/Screens/SceneBootstrap.h"
#include "Game/Flow/Screens/SelectOnEnable.h"
#include "Game/Flow/Screens/SettingsScreen.h"
#include "Game/Flow/Screens/SnapScroller.h"
#include "Game/Flow/Screens/SoundCueRelay.h"
#include "Game/Flow/Screens/WorldButton.h"
#include "Game/Flow/Screens/WorldSelectScreen.h"

#define GAME_MENU_CLASSES                                                                                              \
    SnapScroller, SnapScrollEase, PageSnapper, LevelTileLock, LevelTileProgress, LevelTileResult, LevelTile,           \
        LevelTileFill, LevelLeaderboardPanel, LevelSelectScreen, LevelSelectStep, LevelSelectRoutine, LockOverlay,     \
        WorldButton, WorldSelectScreen, WorldSelectIntro, SettingsScreen, EffectsToggle, EffectsSlider,                \
        MenuSceneButton, ButtonSound, SelectOnEnable, SoundCueRelay, GoalIntroScreen, SceneBootstrap,                  \
        FixedSceneBootstrap, MenuRunnerPose, SettingsSceneButton, LanguageSwitch, MenuBlurPopups
