#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <vector>

class LevelSceneWriter;
class SampleDataSession;
class SampleUiBuilder;
class Transform;
namespace RadirEngine
{
struct Animator;
}

// The settings scene as the sample build stores it: a camera clearing to the screen's colour and,
// on a screen-space canvas with its event system, the title, one row per setting (music and
// effects each with a switch and a slider, the swapped touch sides' switch, the language button
// showing the language's name), the reset button whose confirmation (a shade, the question, yes
// and no) the screen's animator shows, the home button back to the menu and the buttons to the
// credits and to how to play. Every fixed text is
// a localisation key; the menus' music plays on. Needs the scripting runtime and the session's
// tone banks.
bool BuildSampleSettingsScene(SampleDataSession& session, std::vector<WriteObjectEntry>& entries);

// The main menu's settings button at the top right, leaving through the menu's `animator`.
void AddSampleSettingsButton(
    SampleUiBuilder& ui, LevelSceneWriter& writer, Transform* canvas, RadirEngine::Animator* animator);
// The menus' music: a chooser that keeps the track when it already plays.
void AddSampleMenuMusic(LevelSceneWriter& writer);

// Where the screen's parts are, in canvas units from the centre (the landscape frame's pixels),
// and their colours, for the tests that read the frames; a touch presses at the view's points,
// half the pixels from the top left.
inline constexpr float kSampleSettingsBackground[4] = {0.3f, 0.18f, 0.3f, 1.0f};
inline constexpr float kSampleSettingsOn[4] = {0.95f, 0.6f, 0.2f, 1.0f};
inline constexpr float kSampleSettingsConfirmColour[4] = {0.15f, 0.12f, 0.2f, 1.0f};
// The rows from the top: music, effects, swap sides, language; each row's switch and slider.
inline constexpr float kSampleSettingsRowY[4] = {170.0f, 70.0f, -30.0f, -130.0f};
inline constexpr float kSampleSettingsSwitchX = -60.0f;
inline constexpr float kSampleSettingsSwitchSize = 80.0f;
inline constexpr float kSampleSettingsSliderX = 250.0f;
inline constexpr float kSampleSettingsSliderWidth = 400.0f;
inline constexpr float kSampleSettingsResetY = -240.0f;
inline constexpr float kSampleSettingsConfirmWidth = 800.0f;
inline constexpr float kSampleSettingsConfirmHeight = 360.0f;
// The buttons to the credits and to how to play, at the lower right (centres), and their size.
inline constexpr float kSampleSettingsPageX = 477.0f;
inline constexpr float kSampleSettingsCreditsY = -285.0f;
inline constexpr float kSampleSettingsTutorialY = -165.0f;
inline constexpr float kSampleSettingsPageWidth = 300.0f;
inline constexpr float kSampleSettingsPageHeight = 100.0f;
// The main menu's settings button.
inline constexpr float kSampleSettingsButtonX = 480.0f;
inline constexpr float kSampleSettingsButtonY = 300.0f;
