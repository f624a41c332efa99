#pragma once

#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <vector>

class LevelSceneWriter;
struct SampleSoundBankRange;
class SampleDataSession;
class SampleUiBuilder;
class Sprite;
class Transform;
struct SampleUiPlace;
namespace Game
{
struct SpriteByIndex;
}
namespace Radir
{
class GameObject;
}
namespace RadirEngine::UI
{
struct Text;
}

// The results scene as the sample build stores it: a camera clearing to the screen's colour and,
// on a screen-space canvas with its event system, the results screen of the level just finished:
// the level's number and name at the top; this run's time with its difference to the best before
// and its medals (one to three discs) on the left; the best time with its medals and the next
// medal's target in the middle; the three goal rows on the right (a dim mark for a goal held
// before, a bright one for a goal earned now, a lock on the challenge goal until goals A and B
// are held), the leaderboard panel with its two tabs under them; the new-best banner (hidden
// until a new best) and the retry and menu buttons at the bottom, the recording controls (record
// and face camera) left of them and the replay button right of them. The new-best jingle plays
// the tone file's jingle bank (`tones`: the banks' ranges); the level's recording stops as the
// results show. Every fixed text is a localisation key. `circle` is the white disc of the scene's
// shared assets. Needs the scripting runtime.
bool BuildSampleResultsScene(SampleDataSession& session, Sprite& circle, const std::vector<SampleSoundBankRange>& tones,
    std::vector<WriteObjectEntry>& entries);

// What the screens after a level share: the camera clearing to the results' colour, and the
// scene's managers with its objects put in order (call last).
bool AddSampleScreenCamera(LevelSceneWriter& writer);
bool FinishSampleScreenScene(
    SampleDataSession& session, LevelSceneWriter& writer, std::vector<WriteObjectEntry>& entries);
// The screen's root: the event system, a canvas of that name and a group of `name` over it.
Radir::GameObject* AddSampleScreenRoot(SampleUiBuilder& ui, const char* canvas, const char* name);
// The label shows the localised text of the key once it starts; false when it cannot be made.
bool LocaliseSampleLabel(LevelSceneWriter& writer, RadirEngine::UI::Text* label, const char* key);
// An image of the medals' colour showing one to three medal discs by its index (none at 0).
Game::SpriteByIndex* AddSampleMedals(
    LevelSceneWriter& writer, SampleUiBuilder& ui, const char* name, Transform* parent, const SampleUiPlace& place);

// Where the screen's parts are, in pixels of the landscape screen (1334 x 750, rows from the top),
// and their colours, for the tests that read the frames.
inline constexpr float kSampleResultsBackground[4] = {0.08f, 0.1f, 0.2f, 1.0f};
inline constexpr float kSampleResultsHeld[4] = {0.55f, 0.5f, 0.35f, 1.0f};
inline constexpr float kSampleResultsEarned[4] = {1.0f, 0.8f, 0.15f, 1.0f};
inline constexpr float kSampleResultsLock[4] = {0.6f, 0.6f, 0.65f, 1.0f};
inline constexpr float kSampleResultsMedal[4] = {1.0f, 0.75f, 0.2f, 1.0f};
inline constexpr float kSampleResultsBanner[4] = {0.85f, 0.2f, 0.45f, 1.0f};
inline constexpr float kSampleResultsRetry[4] = {0.85f, 0.6f, 0.15f, 1.0f};
inline constexpr float kSampleResultsMenu[4] = {0.25f, 0.55f, 0.8f, 1.0f};
inline constexpr float kSampleResultsReplay[4] = {0.3f, 0.65f, 0.4f, 1.0f};
inline constexpr float kSampleResultsRecord[4] = {0.9f, 0.25f, 0.25f, 1.0f};
inline constexpr float kSampleResultsFaceCam[4] = {0.6f, 0.45f, 0.85f, 1.0f};
// The replay button's and the recording controls' centres, in canvas units right of the centre.
inline constexpr float kSampleResultsReplayX = 495.0f;
inline constexpr float kSampleResultsRecordingX = -495.0f;
// Centres of the goal rows' marks (row i at kSampleResultsGoalMarkRows[i]).
inline constexpr int kSampleResultsGoalMarkColumn = 887;
inline constexpr int kSampleResultsGoalMarkRows[3] = {215, 285, 355};
// The run's medal strip: three slots of 60 pixels from this left edge, centred on this row.
inline constexpr int kSampleResultsMedalLeft = 247;
inline constexpr int kSampleResultsMedalRow = 395;
inline constexpr int kSampleResultsMedalSlot = 60;
// The time's label and the new-best banner.
inline constexpr int kSampleResultsTimeBox[4] = {157, 240, 517, 315}; // left, top, right, bottom
// The next medal's panel (its title, target time and medals) under the best time.
inline constexpr int kSampleResultsTargetBox[4] = {537, 360, 797, 500};
inline constexpr int kSampleResultsBannerCentre[2] = {667, 560};
// The buttons' centres, in the view's points (half the pixels), where a touch presses them.
inline constexpr float kSampleResultsRetryPoint[2] = {233.5f, 340.0f};
inline constexpr float kSampleResultsMenuPoint[2] = {433.5f, 340.0f};
inline constexpr float kSampleResultsReplayPoint[2] = {333.5f + kSampleResultsReplayX / 2.0f, 340.0f};
inline constexpr float kSampleResultsRecordPoint[2] = {333.5f + (kSampleResultsRecordingX - 50.0f) / 2.0f, 340.0f};
