#pragma once

#include "Game/Flow/Sound/UiSoundPlayer.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// A scene marker: no fields, no behaviour.
struct ObjectMarker : RadirEngine::MonoBehaviour
{
};
RADIR_MANAGED_TYPE(ObjectMarker);

// Switches one object on.
struct ActivateTarget : RadirEngine::MonoBehaviour
{
    RadirEngine::GameObject* target;

    void Activate();
};
RADIR_MANAGED_TYPE(ActivateTarget);

// Objects hidden when the group starts and shown or hidden together; a null element stops the
// operation with the runtime's null-reference error.
struct ObjectGroup : RadirEngine::MonoBehaviour
{
    managed::ArrayOf<RadirEngine::GameObject*>* objects;

    void Start() { HideAll(); }
    void ShowAll() { SetAll(true); }
    void HideAll() { SetAll(false); }

private:
    void SetAll(bool active);
};
RADIR_MANAGED_TYPE(ObjectGroup);

// UI events wired in the scenes to the menus' sounds.
struct UiSoundHooks : RadirEngine::MonoBehaviour
{
    UiSoundPlayer* player;

    void Awake() { player = UiSoundPlayer::get_Instance(); }
    void PlaySound2(); // the click
    void PlaySound3();
    void PlaySound4();
    void PlaySound9();
};
RADIR_MANAGED_TYPE(UiSoundHooks);

// An element with three animated states (and none), played directly by state hash.
struct ThreeStateElement : RadirEngine::MonoBehaviour
{
    static constexpr const char* kStateNames[3] = {"StateOne", "StateTwo", "StateThree"};

    RadirEngine::Animator* animator;
    managed::ArrayOf<RadirEngine::Object*>* parts;
    int32_t state;
    int32_t stateHash1;
    int32_t stateHash2;
    int32_t stateHash3;

    void Awake();
    int32_t get_State() const { return state; }
    // Nothing for the current state; `restart` plays from the start, otherwise at its end.
    void SetState(int32_t value, bool restart);
};
RADIR_MANAGED_TYPE(ThreeStateElement);
} // namespace Game
