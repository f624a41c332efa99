/*
 * Drives two anchored panels apart from one eased value, then destroys its own game object.
 */
#include "Game/Flow/Screens/CurtainWipe.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
void CurtainWipe::Construct()
{
    curve = RadirEngine::AnimationCurve::MakeEaseCurve(0.0f, 0.0f, 1.0f, 1.0f);
    duration = 1.0f;
}

void CurtainWipe::Update()
{
    // Without a curve the halves are fully open from the first frame, though the object still
    // lives for the duration.
    const float c = curve != nullptr ? curve->Evaluate(elapsed / duration) : 1.0f;
    // At c = 0 both inner edges sit at 0.5; at c = 0.5 they are at 0.75 and 0.25, at c = 1 at the
    // screen's edges.
    if (SceneSetup::IsLive(topHalf))
        topHalf->set_anchorMin({0.0f, 0.5f + 0.5f * c});
    if (SceneSetup::IsLive(bottomHalf))
        bottomHalf->set_anchorMax({1.0f, 0.5f - 0.5f * c});
    elapsed += RadirEngine::Time::get_deltaTime();
    // Kept last, because Remove destroys this component's object at once.
    if (elapsed >= duration)
        Remove();
}

void CurtainWipe::Remove()
{
    RadirEngine::Object::DestroyNow(get_gameObject());
}

RADIR_MANAGED_CLASS(CurtainWipe, RadirEngine::MonoBehaviour, kGameNamespace, "CurtainWipe")
{
    RADIR_FIELD(topHalf);
    RADIR_FIELD(bottomHalf);
    RADIR_FIELD(curve);
    RADIR_FIELD(duration);
    RADIR_FIELD(elapsed).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(Remove);
}
} // namespace Game
