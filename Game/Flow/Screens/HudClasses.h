#pragma once

// The script classes of the level's head-up display and the screens' small helpers, as the
// game's image lists them.
#include "Game/Flow/Screens/AnimationEventRelay.h"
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

#define GAME_HUD_CLASSES                                                                                               \
    NumberText, TimerDisplay, HudController, FadingLabel, FadingLabelSwap, HudMessages, GoalCounter,                   \
        AnimationEventRelay, ComposedText, CanvasGroupFader, CurtainWipe, DebugOrbitCamera
