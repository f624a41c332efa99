#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "ScriptApi/Assets/AsyncOperation.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"

#include <cstdint>

namespace Game
{
// The one way the menus change scenes: after a short delay in game time, with UI input blocked
// while it runs and a second delayed change dropped while one is pending (the flag is class-wide,
// so that holds across screens). On most devices the next scene loads in the background during
// the delay and shows without a pause. The immediate loads ignore the flag.
struct SceneLoader : SingletonBehaviour<SceneLoader>
{
    // Devices too old for a background load beside the running scene.
    static constexpr int32_t kPlainLoadGenerations[] = {8, 11};
    static constexpr int32_t kBackgroundPriority = 2147483647;

    static inline bool isLoading = false;

    static bool get_IsLoading() { return isLoading; }
    static managed::String* ActiveSceneName();
    static void LoadScene(managed::String* name);
    static void LoadSceneAdditive(managed::String* name);
    static void LoadSceneDelayed(managed::String* name, float delay);
    static void LoadSceneDelayedPlain(managed::String* name, float delay);

    // The two delayed changes, run on this loader.
    void ChangeSceneDelayed(managed::String* name, float delay);
    void ChangeSceneInBackground(managed::String* name, float delay);

    static bool UsesPlainLoad(int32_t generation);
};
RADIR_MANAGED_TYPE(SceneLoader);

// One delayed change. Every way out of a started change gives UI input back and clears the flag;
// a background load that cannot start ends the change there.
struct DelayedSceneChange : managed::Object
{
    managed::String* sceneName;
    float delay;
    bool background;
    RadirEngine::UI::EventSystem* disabledSystem;
    RadirEngine::AsyncOperation* operation;
    int32_t step;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();

private:
    bool Begin();
    void Release();
};
RADIR_MANAGED_TYPE(DelayedSceneChange);
} // namespace Game
