#pragma once

#include "Runtime/CoreServices/Math/ColorRGBAf.h"

#include <string>

class LevelSceneWriter;
class Sprite;
namespace Game
{
struct AreaList;
struct RunnerColourMode;
} // namespace Game

// The colours of the two colour modes' surfaces, which the runner takes on in each mode.
inline constexpr ColorRGBAf kSampleMode1Colour(0.95f, 0.9f, 0.7f, 1.0f);
inline constexpr ColorRGBAf kSampleMode2Colour(0.2f, 0.15f, 0.35f, 1.0f);

// What the rest of a level scene needs of its level description: where the runner starts, in
// which colour mode, where the finish line is, the sky and the style variant.
struct SampleLevelFrame
{
    float startX = 0.0f;
    float startY = 0.76f;
    float finishX = 40.0f;
    int startColourMode = 1;
    ColorRGBAf sky = ColorRGBAf(0.45f, 0.7f, 0.9f, 1.0f);
    // The level layout's style variant, by which the style-picked scenery takes its look.
    int styleVariant = 0;
};

// The folder of the level descriptions, one "<scene name>.json" per level scene.
std::string SampleLevelDescriptionFolder();

// Reads the frame of the scene's level description (in `folder`); false (with `error` set) when
// the file is missing or not a level description.
bool ReadSampleLevelFrame(const std::string& sceneName, SampleLevelFrame& frame, std::string& error,
    const std::string& folder = SampleLevelDescriptionFolder());

// Builds the scene's game-play objects from its level description: ground, hazards, pickups and
// their counters, checkpoints, colour switches and swaps, force zones, springs, moving platforms
// and the range in which one is simulated, spline walkers, zones, areas, turning scenery and the
// finish post. `colourMode` is the runner's, which the colour
// switches toggle; `areas` gets the level's area list (null when it has no area), for the HUD's
// area tracker. False (with `error` set) when the description holds a part it cannot build.
bool BuildSampleLevelGeometry(LevelSceneWriter& writer, Sprite& sprite, const std::string& sceneName,
    Game::RunnerColourMode* colourMode, Game::AreaList*& areas, std::string& error,
    const std::string& folder = SampleLevelDescriptionFolder());
