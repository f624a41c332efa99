#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <vector>

class RuntimeAnimatorController;
class SampleDataSession;
class Sprite;

// The game's first scene and its menus, as the sample build stores them.
//
// The boot scene: a camera clearing to the splash colour (each scene's camera has the audio
// listener), the splash (a title block and, below
// it, a bar that the splash animator slides across and fades) and the boot sequence, which waits
// out the splash and opens the first level or the menu.
inline constexpr float kSampleSplashBackground[4] = {0.12f, 0.1f, 0.2f, 1.0f};
inline constexpr float kSampleSplashTitle[4] = {0.95f, 0.6f, 0.2f, 1.0f};
// Where the title block sits and how large it is, in world units (the camera: orthographic,
// size 5, at the origin).
inline constexpr float kSampleSplashTitleY = 1.0f;
inline constexpr float kSampleSplashTitleWidth = 6.0f;
inline constexpr float kSampleSplashTitleHeight = 1.5f;

// `sprite` is the white sprite of the scene's shared assets, `splash` the splash controller
// (SampleAnimatorController.h). Needs the scripting runtime.
bool BuildSampleBootScene(SampleDataSession& session, Sprite& sprite, RuntimeAnimatorController& splash,
    std::vector<WriteObjectEntry>& entries);

// The menus share a look: a camera clearing to the screen's colour, the screen-space canvas with
// the event system, labels in the default font whose texts come from the string tables through
// `LocalisedLabel`, and an animator (the screen's triggers, `menuController`) that slides a bar
// along the bottom. Layout in canvas units (1334 x 750, the landscape view's points doubled).
//
// "MainMenu": the title and the play button, which leaves for the world select.
inline constexpr float kSampleMenuBackground[4] = {0.18f, 0.32f, 0.3f, 1.0f};
inline constexpr float kSampleMenuPlayY = -40.0f;
// "WorldSelect": its title, the goal count, one button per catalog world (a lock over each world
// still locked) and the back button.
inline constexpr float kSampleWorldSelectBackground[4] = {0.2f, 0.22f, 0.36f, 1.0f};
inline constexpr float kSampleWorldButtonX = 280.0f;
inline constexpr float kSampleWorldButtonY = -30.0f;
inline constexpr float kSampleLockColour[4] = {0.08f, 0.08f, 0.1f, 0.85f};
inline constexpr float kSampleButtonColour[4] = {0.95f, 0.6f, 0.2f, 1.0f};

// "LevelSelect": the strip of one world's level tiles (a page a tile, the centred one at full
// size), the goal count, the play, back and paging buttons, and the popups that tell why a level
// is locked (drawn over the screen in the popup's colour).
inline constexpr float kSampleLevelSelectBackground[4] = {0.16f, 0.26f, 0.4f, 1.0f};
inline constexpr float kSampleLevelSpacing = 480.0f;
inline constexpr float kSampleLevelTileWidth = 400.0f;
inline constexpr float kSampleLevelStripHeight = 440.0f;
inline constexpr float kSampleLevelStripY = 10.0f;
// A completed level's result: a plate along the tile's foot (its bottom this far above the tile's)
// with the best time, the medals and the three goal marks (a dim slot each, the bright mark over
// it while the goal is held), x from the tile's centre.
inline constexpr float kSampleTileResultBottom = 8.0f;
inline constexpr float kSampleTileResultWidth = 380.0f;
inline constexpr float kSampleTileResultHeight = 64.0f;
inline constexpr float kSampleTileResultPlate[4] = {0.1f, 0.08f, 0.2f, 0.6f};
inline constexpr float kSampleTileTimeX = -95.0f;
inline constexpr float kSampleTileMedalsX = 42.0f;
inline constexpr float kSampleTileMedalsWidth = 72.0f;
inline constexpr float kSampleTileGoalMarkX[3] = {112.0f, 142.0f, 172.0f};
inline constexpr float kSampleTileGoalMarkSize = 26.0f;
inline constexpr float kSampleTileGoalSlot[4] = {0.0f, 0.0f, 0.0f, 0.45f};
inline constexpr float kSampleTileGoalHeld[4] = {0.55f, 0.95f, 0.6f, 1.0f};
// The special level's badge, from the tile's centre.
inline constexpr float kSampleTileBadgeX = -160.0f;
inline constexpr float kSampleTileBadgeY = 180.0f;
inline constexpr float kSampleTileBadgeSize = 44.0f;
inline constexpr float kSampleTileBadgeColour[4] = {0.35f, 0.8f, 0.95f, 1.0f};
// The leaderboard under a completed level's name: its board and tabs, and the child its animator
// shows.
inline constexpr float kSampleLeaderboardBoardColour[4] = {0.2f, 0.12f, 0.3f, 1.0f};
inline constexpr const char* kSampleLeaderboardContent = "Content";
inline constexpr float kSamplePopupColour[4] = {0.42f, 0.14f, 0.36f, 1.0f};
inline constexpr float kSamplePopupWidth = 700.0f;
inline constexpr float kSamplePopupHeight = 300.0f;
// The shade a popup lays over its screen, and the height of its OK button's middle (the box's
// middle is the screen's).
inline constexpr float kSamplePopupShade[4] = {0.0f, 0.0f, 0.0f, 0.5f};
inline constexpr float kSamplePopupOkY = -80.0f;

// The triggers of the menus' controller: the screens', the menu button's, the level list's and
// its tiles'; its bool is the popups' shown state.
inline constexpr const char* kSampleMenuTriggers[]
    = {"Exit", "Intro", "Leave", "Entry", "ReturnEntry", "LevelStart", "Unlock", "Result", "SpecialCompleted"};

bool BuildSampleMenuScene(SampleDataSession& session, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries);
bool BuildSampleWorldSelectScene(SampleDataSession& session, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries);
// `circle` is the white disc of the scene's shared assets (the goal marks, the special badge).
bool BuildSampleLevelSelectScene(SampleDataSession& session, Sprite& sprite, Sprite& circle,
    RuntimeAnimatorController& menuController, std::vector<WriteObjectEntry>& entries);

// "Credits": the credits composed from their localised lines in a clipped view that drifts them
// up and down by itself (a drag pushes them the other way), and the back button to the settings.
inline constexpr float kSampleCreditsBackground[4] = {0.1f, 0.16f, 0.24f, 1.0f};
inline constexpr float kSampleCreditsViewY = 10.0f;
inline constexpr float kSampleCreditsViewWidth = 1000.0f;
inline constexpr float kSampleCreditsViewHeight = 460.0f;
inline constexpr float kSampleCreditsContentHeight = 760.0f;
// "Tutorial": how to play, drawn over the two halves of the screen that the touches tell apart,
// and the back button to the settings.
inline constexpr float kSampleTutorialBackground[4] = {0.14f, 0.24f, 0.2f, 1.0f};
inline constexpr float kSampleTutorialLeftColour[4] = {0.25f, 0.45f, 0.75f, 1.0f};
inline constexpr float kSampleTutorialRightColour[4] = {0.8f, 0.4f, 0.25f, 1.0f};
// The back button of both pages, at the lower left (its centre).
inline constexpr float kSampleBackX = 170.0f - 667.0f;
inline constexpr float kSampleBackY = 90.0f - 375.0f;

bool BuildSampleCreditsScene(SampleDataSession& session, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries);
bool BuildSampleTutorialScene(SampleDataSession& session, RuntimeAnimatorController& menuController,
    std::vector<WriteObjectEntry>& entries);
