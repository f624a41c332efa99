#pragma once

class LevelSceneWriter;
class Sprite;

namespace Game
{
struct FinishCameraSequence;
struct HudController;
struct PauseMenu;
struct PositionTween;
struct ScreenFader;
}

// What the rest of the level scene refers to of its UI.
struct SampleLevelUi
{
    Game::HudController* hud = nullptr;
    Game::PauseMenu* menu = nullptr;
    Game::ScreenFader* fader = nullptr;
    Game::FinishCameraSequence* finish = nullptr;
    Game::PositionTween* finishTween = nullptr;
};

// The level's UI: the event system with the touch module, the screen-space canvas with the head-up
// display (the level time, the pause button in the top strip that the game's touches ignore, the
// resume ring, the hint message), the pause menu with its panel template (three goal rows; quit,
// restart and resume buttons), the screen fader's black image and the finishing overlay, with the
// in-level UI root wired to all of it. `circle` is the white disc sprite the ring and the marks
// are drawn with.
bool BuildSampleLevelUi(LevelSceneWriter& writer, Sprite& circle, float finishX, SampleLevelUi& ui);

// The height of the screen's top strip, in pixels of the landscape screen, where the game's touch
// input takes no touch and the HUD's buttons sit.
inline constexpr float kSampleHudStripHeight = 80.0f;
