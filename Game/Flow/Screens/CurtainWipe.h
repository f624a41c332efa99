#pragma once

#include "ScriptApi/Animation/AnimationCurve.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/RectTransform.h"

namespace Game
{
// The curtain that opens a level: two halves that meet in the middle and withdraw to the top and
// bottom edges along an ease curve, after which the curtain removes itself.
struct CurtainWipe : RadirEngine::MonoBehaviour
{
    RadirEngine::RectTransform* topHalf;
    RadirEngine::RectTransform* bottomHalf;
    RadirEngine::AnimationCurve* curve;
    float duration;
    float elapsed;

    void Construct();
    void Update();
    // At once, as when the game pauses during the opening.
    void Remove();
};
RADIR_MANAGED_TYPE(CurtainWipe);
} // namespace Game
