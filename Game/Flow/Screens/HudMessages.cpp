/*
 * Drives a level's message label, the shown flag of its panel and its hint triggers, passing over
 * any target that is not live. Awake settles which hint animator later calls fire on, so it has to
 * run before the first hint or clear call.
 */
#include "Game/Flow/Screens/HudMessages.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Object.h"

namespace Game
{
namespace
{
void Fire(RadirEngine::Animator* animator, const char* trigger)
{
    if (SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(trigger));
}
} // namespace

void HudMessages::Awake()
{
    SceneSetup::Require(panelAnimator, this, "panelAnimator");
    SceneSetup::Require(alternateHints, this, "alternateHints");
    SceneSetup::Require(secondHints, this, "secondHints");
    SceneSetup::Require(message, this, "message");
    SceneSetup::Require(hints, this, "hints");
    if (!useAlternateHints)
        return;
    // From here on the hint and clear triggers go to the alternate animator, whose object may be
    // inactive in the scene and so is switched on. The animator replaced here is not deactivated.
    hints = alternateHints;
    if (SceneSetup::IsLive(hints))
        hints->get_gameObject()->SetActive(true);
}

void HudMessages::SetMessage(managed::String* text)
{
    if (SceneSetup::IsLive(message))
        message->SetText(text);
}

void HudMessages::SetShown(bool shown)
{
    if (SceneSetup::IsLive(panelAnimator))
        panelAnimator->SetBool(managed::String::NewFromUTF8(kShownParameter), shown);
}

void HudMessages::Hide()
{
    SetShown(false);
}

void HudMessages::Show()
{
    SetShown(true);
}

void HudMessages::ClearHint()
{
    Fire(hints, kClearHintTrigger);
}

void HudMessages::FireHint(int32_t index)
{
    // The index is not checked: it must be 0 to 3, which the four inline callers keep to. HintC
    // passes 2 and so fires the third trigger.
    Fire(hints, kHintTriggers[index]);
}

RADIR_MANAGED_CLASS(HudMessages, LazySingletonBehaviour<HudMessages>, kGameNamespace, "HudMessages")
{
    RADIR_FIELD(panelAnimator);
    RADIR_FIELD(alternateHints);
    RADIR_FIELD(secondHints);
    RADIR_FIELD(message);
    RADIR_FIELD(useAlternateHints);
    RADIR_FIELD(hints);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(SetMessage);
    RADIR_METHOD(Hide);
    RADIR_METHOD(Show);
    RADIR_METHOD(ClearHint);
    RADIR_METHOD(HintA);
    RADIR_METHOD(HintB);
    RADIR_METHOD(HintC);
    RADIR_METHOD(HintD);
}
} // namespace Game
