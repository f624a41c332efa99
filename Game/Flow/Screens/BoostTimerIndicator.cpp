/*
 * Follows a boost through its started and ended events and draws its remaining time. Start leaves
 * the component disabled and the root hidden, so Update costs nothing until OnBoostStarted enables
 * it. The end event only clears visible; Update keeps running to fade the group out and then
 * disables the component again.
 */
#include "Game/Flow/Screens/BoostTimerIndicator.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

#include <algorithm>

namespace Game
{
void BoostTimerIndicator::Start()
{
    set_enabled(false);
    SceneSetup::Present(root)->SetActive(false);
    SceneSetup::Present(group)->set_alpha(0.0f);
    using Handler = SpeedBoost::Handler;
    SceneSetup::Present(boost)->add_BoostStarted(HandlerOf<Handler>(this, "OnBoostStarted", 0));
    boost->add_BoostEnded(HandlerOf<Handler>(this, "OnBoostEnded", 0));
}

void BoostTimerIndicator::OnBoostStarted()
{
    startTime = RadirEngine::Time::get_timeSinceLevelLoad();
    // Read at each start, so the bar scales to the boost that has just begun.
    duration = SceneSetup::Present(boost)->BoostDuration();
    set_enabled(true);
    visible = true;
    SceneSetup::Present(root)->SetActive(true);
}

void BoostTimerIndicator::Update()
{
    const float elapsed = RadirEngine::Time::get_timeSinceLevelLoad() - startTime;
    // With a duration of 4, 1 s elapsed leaves the bar at 0.75. The clamp keeps it at 0 while the
    // fade-out runs past the end.
    SceneSetup::Present(bar)->set_value(1.0f - std::clamp(elapsed / duration, 0.0f, 1.0f));
    RadirEngine::CanvasGroup* faded = SceneSetup::Present(group);
    // The cap at 1 keeps a long frame from overshooting the target alpha.
    const float factor = std::clamp(RadirEngine::Time::get_deltaTime() * kFadeRate, 0.0f, 1.0f);
    const float alpha = faded->get_alpha();
    faded->set_alpha(alpha + ((visible ? 1.0f : 0.0f) - alpha) * factor);
    // The visible test matters because alpha is also near 0 when a fade-in begins.
    if (faded->get_alpha() < kHiddenAlpha && !visible)
    {
        set_enabled(false);
        SceneSetup::Present(root)->SetActive(false);
    }
}

RADIR_MANAGED_CLASS(BoostTimerIndicator, RadirEngine::MonoBehaviour, kGameNamespace, "BoostTimerIndicator")
{
    RADIR_FIELD(boost);
    RADIR_FIELD(group);
    RADIR_FIELD(bar);
    RADIR_FIELD(root);
    RADIR_FIELD(visible).Private();
    RADIR_FIELD(duration).Private();
    RADIR_FIELD(startTime).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(OnBoostStarted).Private();
    RADIR_METHOD(OnBoostEnded).Private();
}
} // namespace Game
