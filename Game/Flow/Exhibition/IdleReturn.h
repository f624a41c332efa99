#pragma once

#include "Game/Flow/SingletonBehaviour.h"

namespace Game
{
// The exhibition start scene, where both returns lead.
inline constexpr const char* kExhibitionStartSceneName = "ExhibitionStart";

// Unattended play: after 40 s without input (unscaled time), or when the return button is held,
// the exhibition start scene is loaded for the next player.
struct IdleReturn : SingletonBehaviour<IdleReturn>
{
    static constexpr float kIdleSeconds = 40.0f;
    static constexpr float kAxisDeadZone = 0.1f;
    static constexpr const char* kReturnButton = "Cancel";
    static constexpr const char* kAxisX = "Horizontal";
    static constexpr const char* kAxisY = "Vertical";

    float idleTime;

    void Update();
};
RADIR_MANAGED_TYPE(IdleReturn);

// Unattended play: four fingers held for 2 s load the exhibition start scene.
struct FourFingerReturn : SingletonBehaviour<FourFingerReturn>
{
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr int32_t kFingers = 4;

    float holdTime;

    void Update();
};
RADIR_MANAGED_TYPE(FourFingerReturn);

// Loads the start scene unless a load is under way or it is the active scene already; true when
// it did.
bool ReturnToExhibitionStart();
} // namespace Game
