#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Flow/Screens/FadingLabel.h"
#include "ScriptApi/Animation/Animator.h"

namespace Game
{
// The level's message panel and hint animations, one per level scene.
struct HudMessages : LazySingletonBehaviour<HudMessages>
{
    static constexpr const char* kShownParameter = "MessagesShown";
    static constexpr const char* kClearHintTrigger = "HintClear";
    static constexpr const char* kHintTriggers[] = {"HintA", "HintB", "HintC", "HintD"};

    RadirEngine::Animator* panelAnimator;
    RadirEngine::Animator* alternateHints;
    // Must be set in the scene; this component does not drive it.
    RadirEngine::Animator* secondHints;
    FadingLabel* message;
    bool useAlternateHints;
    RadirEngine::Animator* hints;

    void Awake();
    void SetMessage(managed::String* text);
    void Hide();
    void Show();
    void ClearHint();
    void HintA() { FireHint(0); }
    void HintB() { FireHint(1); }
    void HintC() { FireHint(2); }
    void HintD() { FireHint(3); }

private:
    void FireHint(int32_t index);
    void SetShown(bool shown);
};
RADIR_MANAGED_TYPE(HudMessages);
} // namespace Game
