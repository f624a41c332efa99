#pragma once

#include "Game/Flow/Screens/AnimationEventRelay.h"
#include "Game/Flow/Sound/SoundBoard.h"
#include "Game/Play/Motion/SpeedBoost.h"
#include "Game/Play/Runner/ContactTracker.h"
#include "Game/Play/Runner/JumpController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Play/Runner/RunnerController.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Turns the running character's events into the level's sound cues; it owns no audio.
struct CharacterSounds : RadirEngine::MonoBehaviour
{
    // Below this angle from up a contact is a floor, otherwise a wall or a ceiling.
    static constexpr float kFloorAngle = 80.0f;

    JumpController* jump;
    AnimationEventRelay* stepRelay;
    ContactTracker* contacts;
    RunnerColourMode* colourMode;
    RunnerController* runner;
    SpeedBoost* speedBoost;
    SoundBoard* soundBoard;
    bool boostActive;

    void Start();

    void OnJumped(int32_t index);
    void OnReleased();
    void OnStep();
    void OnContactAdded(ContactRecord* contact, int32_t count, RadirEngine::Vector2 impactVelocity);
    void OnContactsLost();
    void OnModeChanged(int32_t mode, bool programmatic);
    void OnCollectibleChanged();
    void OnBonusChanged();
    void OnBoosted();
    void OnDied(managed::Object* sender, managed::Object* arguments);
    void OnBoostPickup(int32_t value);
    void OnBoostStarted();
    void OnBoostEnded();

    // The landing or wall-hit strength of an impact: silent below a normal speed of 2 on a floor,
    // full at about 3.67; a wall reaches full at about 1.67. A wall is hit even at 0.
    static float LandingStrength(RadirEngine::Vector2 normal, RadirEngine::Vector2 impactVelocity, bool& wall);
};
RADIR_MANAGED_TYPE(CharacterSounds);
} // namespace Game
