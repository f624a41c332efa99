#pragma once

// The sample player data: everything the player reads from its data folder, made from objects
// built in code and stored with the engine's own writers.
//
//   globalgamemanagers          every global manager class this build has, at path id slot + 1
//                               (the shader registry lists the built-in shaders)
//   globalgamemanagers.assets   its PreloadData at path id 1, and the asset that lists
//   level0                      the first scene of the build list, which a plain start opens:
//                               the sample scene (game objects in a Transform hierarchy) or, with
//                               gameStart, the game's boot scene (SampleMenuScenes.h)
//   sharedassets0.assets        the sample scene's PreloadData at path id 1, its text asset and a
//                               readable test-pattern texture (path id 3), and a quad mesh
//                               with a MeshFilter/MeshRenderer game object (path ids 7-11); for
//                               the boot scene its white sprite and the splash animation
//   level1.., sharedassets1..   the game's scenes after it, by build index: the menus, each
//                               catalog level (SampleLevelScene.h, its white sprite in its shared
//                               assets), then the results screen (SampleResultsScene.h), the
//                               goal intro (SampleGoalIntroScene.h) and the review prompt
//                               (SampleReviewPromptScene.h); a scene file holds the game objects,
//                               their components and level managers, its shared assets the
//                               scripts, shaders, materials, textures, sprites, clips, controllers,
//                               meshes and sounds they use
//   resources.assets            the game's level catalog, its worlds and levels (data assets of
//                               the game's scripts), the UI sounds and the string tables, listed
//                               by the resource manager
//   radir default resources     the engine's built-in resources ("Library/radir default
//                               resources"): error, clear and sprite shaders, the sprite material
//   Managed/Metadata/global-metadata.dat  the scripting metadata of this binary
//   data.radir3d                with packArchive, the five serialized files above instead of
//                               the loose ones (the metadata and the default resources stay loose)
//
// The output is the same bytes on every run. Options leave parts out so that tests can start the
// player on broken data.

#include "Tools/SampleDataBuilder/SampleScene.h"

#include <cstdint>
#include <string>
#include <vector>

// Names of the files written.
inline constexpr const char* kSampleGlobalManagersFile = "globalgamemanagers";
inline constexpr const char* kSampleGlobalManagersAssetsFile = "globalgamemanagers.assets";
inline constexpr const char* kSampleLevelFile = "level0";
inline constexpr const char* kSampleSharedAssetsFile = "sharedassets0.assets";
inline constexpr const char* kSampleDataArchiveFile = "data.radir3d";
// The scripting runtime's folder inside the data folder.
inline constexpr const char* kSampleManagedFolder = "Managed";
// The scene path that entry 0 of the build settings' scene list holds: the sample scene's, or
// the boot scene's with gameStart.
inline constexpr const char* kSampleScenePath = "Assets/Scenes/Sample.radir";
inline constexpr const char* kSampleBootScenePath = "Assets/Scenes/Boot.radir";

struct SampleDataOptions
{
    // Pack the serialized files into "data.radir3d" instead of leaving them loose.
    bool packArchive = false;
    // Leave "globalgamemanagers" out altogether.
    bool omitGlobalGameManagers = false;
    // Class name of one global manager to leave out of "globalgamemanagers", as
    // "QualitySettings"; null or empty for none. A name that is no written manager fails.
    const char* omitManager = nullptr;
    // Store the build settings with an empty scene list.
    bool emptySceneList = false;
    // Fix the player to landscape-left instead of letting it rotate with the device.
    bool landscape = false;
    // The cameras: the main camera's viewport and an optional second one (SampleScene.h).
    SampleSceneCameras cameras {};
    // The player settings' colour space ("m_ActiveColorSpace"): 0 gamma, 1 linear.
    int32_t colorSpace = 0;
    // Give the scene's "Sparks" its particle system. Off in the player's sample data for now:
    // with it the soak's resident size steps up by 1 MB about 6,600 frames in, a growth still to
    // be explained.
    bool particleEffect = false;
    // Start as the game does: its boot scene first in the build list instead of the sample
    // scene, which is left out.
    bool gameStart = false;
    // The folder of the level descriptions ("<scene>.json") the level scenes are built from;
    // null or empty for the game's own (SampleLevelDescriptionFolder).
    const char* levelDescriptions = nullptr;
};

// The game's scenes after the first scene, in build order: "MainMenu", "WorldSelect", every
// catalog level, then "Results", "GoalIntro" and "ReviewPrompt".
std::vector<std::string> SampleGameSceneNames();

// Writes the sample data into the folder, creating it when missing; any earlier sample data
// there is replaced. Runs on the main thread of a process whose engine is not running (or
// before it starts): it uses the engine state that exists and makes, then destroys, the rest.
// False, with the reason in the engine log, when anything could not be written.
bool BuildSampleData(const char* folder, const SampleDataOptions& options);

// Removes from the folder every file an earlier build may have written that this one may leave
// out, as BuildSampleData does first, without touching engine state. False, with the reason in
// `error`, when one stays.
bool RemoveEarlierSampleData(const std::string& root, std::string& error);

// What the builder program writes for the player: the game, from its boot scene, locked to
// landscape.
SampleDataOptions PlayerSampleDataOptions();
// What it writes with --demo: the sample scene first, its sprite animated beside the "Sparks"
// particles, then the game's scenes, locked to landscape.
SampleDataOptions DemoSampleDataOptions();
