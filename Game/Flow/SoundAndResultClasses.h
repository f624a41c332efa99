/*
 * Gathers the headers of the sound, results, panel and screen classes and names those classes in
 * one macro. RegisterGame expands that macro inside the template argument list that defines the
 * game's script image. The headers come along because the class names must be declared wherever
 * the macro is expanded.
 */
#pragma once

// The script classes of the level's sounds, the results and the menu building blocks (panels,
// popups, the review prompt, small screen helpers), as the game's image lists them.
#include "Game/Flow/Exhibition/ExhibitionStart.h"
#include "Game/Flow/Exhibition/IdleReturn.h"
#include "Game/Flow/GraphicsToggle.h"
#include "Game/Flow/Panels/AnimatedPanel.h"
#include "Game/Flow/Panels/PanelPair.h"
#include "Game/Flow/Panels/PopupDialog.h"
#include "Game/Flow/Panels/ScreenNavigator.h"
#include "Game/Flow/Results/LeaderboardPanel.h"
#include "Game/Flow/Results/LeaderboardText.h"
#include "Game/Flow/Results/ResultsGoalRow.h"
#include "Game/Flow/Results/ResultsScreen.h"
#include "Game/Flow/Review/ReviewPrompt.h"
#include "Game/Flow/Review/ReviewPromptScene.h"
#include "Game/Flow/Review/ReviewPromptStore.h"
#include "Game/Flow/Screens/BoostTimerIndicator.h"
#include "Game/Flow/Screens/ColouredWords.h"
#include "Game/Flow/Screens/DebugProgressMenu.h"
#include "Game/Flow/Screens/FrameTimeDisplay.h"
#include "Game/Flow/Screens/LocalisedLabels.h"
#include "Game/Flow/Screens/MenuSwitches.h"
#include "Game/Flow/Screens/RomanNumerals.h"
#include "Game/Flow/Screens/SpriteByIndex.h"
#include "Game/Flow/Screens/TutorialHints.h"
#include "Game/Flow/Sound/FadingSound.h"
#include "Game/Flow/Sound/HeldSound.h"
#include "Game/Flow/Sound/LoopingSound.h"
#include "Game/Flow/Sound/SessionAudio.h"
#include "Game/Flow/Sound/SoundBoard.h"
#include "Game/Flow/Sound/UiSoundBank.h"
#include "Game/Flow/Sound/UiSoundPlayer.h"

// Expands to a bare, comma-separated list without a leading or trailing comma, so the place that
// uses it supplies the commas around it. The names are unqualified and are looked up where the
// macro is expanded; RegisterGame has `using namespace Game` in force for that. A class added here
// needs its header included above, and each line but the last must end in a backslash, or the list
// is cut short.
#define GAME_SOUND_AND_RESULT_CLASSES                                                                                  \
    FadingSound, HeldSound, LoopingSound, SoundBoard, SessionAudio, UiSoundBank, UiSoundPlayer, ReviewPromptStore,     \
        ReviewPromptScene, ReviewPrompt, RomanNumerals, AnimatedPanel, DelayedDeactivation, PopupDialog, PanelPair,    \
        ScreenNavigator, SpriteByIndex, LeaderboardEntry, LeaderboardText, LeaderboardPanel, ResultsGoalRow,           \
        ResultsScreen, ResultsSequence, GraphicsToggle, DebugProgressMenu, IdleReturn, FourFingerReturn,               \
        ColouredWords, EmptyBehaviour, ObjectMarker, ActivateTarget, ObjectGroup, UiSoundHooks, ThreeStateElement,     \
        LocalisedLabel, LocalisedLabelWithReplacements, LocalisedFontLabel, FrameTimeDisplay, DisableWhenTransparent,  \
        TransparencyWatch, BoostTimerIndicator, ExhibitionStart, TutorialHints
