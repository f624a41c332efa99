#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <vector>

class RuntimeAnimatorController;
class SampleDataSession;
class Sprite;

// The game's first scene and its menus, as the sample build stores them.
//
// The boot scene: a camera clearing to the splash colour, the splash (a title block and, below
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

// The menu: a camera clearing to the menu colour.
inline constexpr float kSampleMenuBackground[4] = {0.18f, 0.32f, 0.3f, 1.0f};
bool BuildSampleMenuScene(SampleDataSession& session, std::vector<WriteObjectEntry>& entries);
