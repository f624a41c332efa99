/*
 * Brings in the declarations behind GAME_HUD_CLASSES, so that including this header is enough to
 * expand the list wherever comma-separated types are accepted.
 */
#pragma once

// The script classes of the level's head-up display, its pause menu and the screens' small
// helpers, as the game's image lists them.
#include "Game/Flow/Screens/AnimationEventRelay.h"
#include "Game/Flow/Screens/AreaTracker.h"
#include "Game/Flow/Screens/AutoScrollView.h"
#include "Game/Flow/Screens/CanvasGroupFader.h"
#include "Game/Flow/Screens/ComposedText.h"
#include "Game/Flow/Screens/CurtainWipe.h"
#include "Game/Flow/Screens/DebugOrbitCamera.h"
#include "Game/Flow/Screens/FadingLabel.h"
#include "Game/Flow/Screens/GoalCounter.h"
#include "Game/Flow/Screens/HudController.h"
#include "Game/Flow/Screens/HudMessages.h"
#include "Game/Flow/Screens/NumberText.h"
#include "Game/Flow/Screens/TimerDisplay.h"
#include "Game/Play/Pause/GoalRow.h"
#include "Game/Play/Pause/PauseMenu.h"
#include "Game/Play/Pause/PausePanel.h"

// The names are unqualified, so they must be visible where the macro is expanded. A helper such as
// FadingLabelSwap is listed on its own although it shares a header with FadingLabel. A class added
// here needs its header included above, and the list must not end in a comma.
#define GAME_HUD_CLASSES                                                                                               \
    NumberText, TimerDisplay, HudController, FadingLabel, FadingLabelSwap, HudMessages, GoalCounter,                   \
        AnimationEventRelay, ComposedText, CanvasGroupFader, CurtainWipe, DebugOrbitCamera, AreaTracker, AreaTracking, \
        TimerlessAreaTracker, GoalRow, PausePanel, PauseMenu, PauseClosing, AutoScrollView
