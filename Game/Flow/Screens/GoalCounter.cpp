/*
 * Keeps a count on a label and plays a bump on request; the two are independent, as Bump leaves
 * the value alone and SetValue does not animate. When the animation ends, OnBumpFinished passes
 * the event on to the subscribed handlers.
 */
#include "Game/Flow/Screens/GoalCounter.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

#include <string>

namespace Game
{
void GoalCounter::SetValue(int32_t v)
{
    // Stored before the label is checked, so Value is right even without a label.
    value = v;
    if (SceneSetup::IsLive(label))
        label->SetText(managed::String::NewFromUTF8(std::to_string(v)));
}

void GoalCounter::Bump()
{
    if (SceneSetup::IsLive(animator))
        animator->SetTrigger(managed::String::NewFromUTF8(kBumpTrigger));
}

void GoalCounter::OnBumpFinished()
{
    if (BumpFinished != nullptr)
        BumpFinished->Invoke();
}

void GoalCounter::add_BumpFinished(Handler* handler)
{
    // The combined handler is returned, so it has to be stored back; true adds and false removes.
    BumpFinished = CombinedHandler(BumpFinished, handler, true);
}

void GoalCounter::remove_BumpFinished(Handler* handler)
{
    BumpFinished = CombinedHandler(BumpFinished, handler, false);
}

RADIR_MANAGED_CLASS(GoalCounter, RadirEngine::MonoBehaviour, kGameNamespace, "GoalCounter")
{
    RADIR_FIELD(animator);
    RADIR_FIELD(label);
    RADIR_FIELD(value);
    RADIR_FIELD(BumpFinished).Private();
    RADIR_METHOD(SetValue);
    RADIR_METHOD(Value);
    RADIR_METHOD(Bump);
    RADIR_METHOD(OnBumpFinished);
    RADIR_METHOD(add_BumpFinished);
    RADIR_METHOD(remove_BumpFinished);
}
} // namespace Game
