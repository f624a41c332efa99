#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Widgets/Text/Text.h"

#include <cstdint>

namespace Game
{
// A message text that swaps by fading its group out and in, 1/3 s each way in real time, so it
// also runs while the game is paused or slowed.
struct FadingLabel : RadirEngine::MonoBehaviour
{
    // Alpha units per real second.
    static constexpr float kFadeRate = 3.0f;

    RadirEngine::UI::Text* label;
    RadirEngine::CanvasGroup* group;

    void Start();
    // Restarts the swap toward the text from the current alpha; an empty text while nothing is
    // shown only stops a running swap.
    void SetText(managed::String* text);
    void Clear();

    // The swap sequence, started and stopped by its name.
    managed::IEnumerator* SwapRoutine(managed::String* text);
};
RADIR_MANAGED_TYPE(FadingLabel);

// One swap: fade out from the group's alpha, set the text, fade in unless it is empty. Each step
// re-applies the label's colour as it was when the swap began.
struct FadingLabelSwap : managed::Object
{
    FadingLabel* owner;
    managed::String* text;
    RadirEngine::Color colour;
    float alpha;
    int32_t state;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();

private:
    void Apply(float value);
    // Step 3: the group is clear; the new text goes in. False when there is nothing to fade in.
    bool SwapText();
};
RADIR_MANAGED_TYPE(FadingLabelSwap);

inline constexpr const char* kFadingLabelSwapName = "SwapRoutine";
} // namespace Game
