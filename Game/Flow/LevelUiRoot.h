#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "ScriptApi/Core/Component.h"

#include <cstdint>

namespace Game
{
struct HudController;
struct PauseMenu;

// The in-level UI parts, wired in the scene: the pause menu and the head-up display first.
struct LevelUiRoot : LazySingletonBehaviour<LevelUiRoot>
{
    static constexpr int32_t kPartCount = 10;

    PauseMenu* pauseMenu;
    HudController* hud;
    RadirEngine::Component* part3;
    RadirEngine::Component* part4;
    RadirEngine::Component* part5;
    RadirEngine::Component* part6;
    RadirEngine::Component* part7;
    RadirEngine::Component* part8;
    RadirEngine::Component* part9;
    RadirEngine::Component* part10;

    PauseMenu* get_PauseMenu() const { return pauseMenu; }
    HudController* get_Hud() const { return hud; }

    // A debug check of the ten references: each missing one is noted in the log, nothing more.
    void Awake();
};
RADIR_MANAGED_TYPE(LevelUiRoot);
} // namespace Game
