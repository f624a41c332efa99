/*
 * Moves a group's alpha part of the way to the target each frame, so the change slows as it gets
 * closer.
 */
#include "Game/Flow/Screens/CanvasGroupFader.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
void CanvasGroupFader::Construct()
{
    speed = 4.0f;
}

void CanvasGroupFader::Update()
{
    if (!SceneSetup::IsLive(group))
        return;
    const float alpha = group->get_alpha();
    // Easing alone would only approach 0. The exact test limits the snap to a target of 0; with
    // speed 4 and a 0.02 s frame, alpha 1 first drops to 0.92.
    if (targetAlpha == 0.0f && alpha < kSnapBelow)
        group->set_alpha(0.0f);
    else
        group->set_alpha(
            RadirEngine::Mathf::Interpolate(alpha, targetAlpha, RadirEngine::Time::get_deltaTime() * speed));
}

RADIR_MANAGED_CLASS(CanvasGroupFader, RadirEngine::MonoBehaviour, kGameNamespace, "CanvasGroupFader")
{
    RADIR_FIELD(speed);
    RADIR_FIELD(group);
    RADIR_FIELD(targetAlpha);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_TargetAlpha);
    RADIR_METHOD(set_TargetAlpha);
    RADIR_METHOD(Update).Private();
}
} // namespace Game
