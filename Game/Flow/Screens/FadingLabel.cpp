/*
 * Changes a label's text in a coroutine that fades the group out, swaps the text at alpha 0 and
 * fades back in. SetText and Clear decide whether a swap is needed and restart it by name, so a
 * new request replaces the running one. SwapRoutine only builds the FadingLabelSwap, whose
 * MoveNext does one step of the fade per call. The label's enabled flag doubles as the record that
 * a text is showing.
 */
#include "Game/Flow/Screens/FadingLabel.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/RoutineShortcuts.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
namespace
{
// Where the next MoveNext resumes; a swap only moves forward through these.
enum SwapState : int32_t
{
    // SwapRoutine sets no state, so a new swap relies on this being zero.
    kSwapStarting = 0,
    kSwapFadingOut = 1,
    kSwapFadingIn = 2,
    kSwapDone = 3,
};

bool IsEmpty(managed::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

managed::String* SwapName()
{
    return managed::String::NewFromUTF8(kFadingLabelSwapName);
}
} // namespace

void FadingLabel::Start()
{
    SceneSetup::Require(group, this, "group");
    // A missing group does not end Start, since the text can still be swapped without a fade.
    if (!SceneSetup::Require(label, this, "label"))
        return;
    label->set_enabled(false);
    label->SetText(managed::String::Empty());
}

void FadingLabel::SetText(managed::String* text)
{
    // A swap can be running while the label is still disabled, during the fade-out before its text
    // goes in. Stopping it keeps that text from appearing.
    if (IsEmpty(text) && !(SceneSetup::IsLive(label) && label->get_enabled()))
    {
        RoutineShortcuts::StopRoutineNamed(this, SwapName());
        return;
    }
    RoutineShortcuts::RestartRoutineNamed(this, SwapName(), IsEmpty(text) ? managed::String::Empty() : text);
}

void FadingLabel::Clear()
{
    // Stopped in either case: with the label disabled no new swap follows, and the old one would
    // still bring its text in.
    RoutineShortcuts::StopRoutineNamed(this, SwapName());
    if (SceneSetup::IsLive(label) && label->get_enabled())
        RoutineShortcuts::RestartRoutineNamed(this, SwapName(), managed::String::Empty());
}

managed::IEnumerator* FadingLabel::SwapRoutine(managed::String* text)
{
    // Nothing fades yet; the work starts with the first MoveNext. The cast below is needed because
    // the swap has no IEnumerator base in C++.
    auto* swap = managed::New<FadingLabelSwap>();
    swap->owner = this;
    swap->text = text;
    return reinterpret_cast<managed::IEnumerator*>(swap);
}

// Either component may be gone while the swap runs, so each is checked on its own.
void FadingLabelSwap::Apply(float value)
{
    if (SceneSetup::IsLive(owner->group))
        owner->group->set_alpha(value);
    if (SceneSetup::IsLive(owner->label))
        owner->label->SetColor(colour);
}

bool FadingLabelSwap::SwapText()
{
    Apply(0.0f);
    RadirEngine::UI::Text* label = owner->label;
    if (SceneSetup::IsLive(label))
        label->SetText(text);
    // An empty text ends the swap with the label disabled, which SetText and Clear later read as
    // nothing shown.
    if (IsEmpty(text))
    {
        if (SceneSetup::IsLive(label))
            label->set_enabled(false);
        return false;
    }
    if (SceneSetup::IsLive(label))
        label->set_enabled(true);
    // The fade-out usually ends a little below 0, so the fade-in is started from exactly 0.
    alpha = 0.0f;
    return true;
}

bool FadingLabelSwap::MoveNext()
{
    if (owner == nullptr)
        return false;
    // At 60 frames a second a step is 1/60 * 3 = 0.05, so a full fade takes about 20 frames.
    const float step = RadirEngine::Time::get_unscaledDeltaTime() * FadingLabel::kFadeRate;
    switch (state)
    {
    case kSwapStarting:
        colour
            = SceneSetup::IsLive(owner->label) ? owner->label->GetColor() : RadirEngine::Color {1.0f, 1.0f, 1.0f, 1.0f};
        // Starting from the current alpha avoids a jump when a swap interrupts another. Without a
        // live group it is 0, so the text changes in the first step.
        alpha = SceneSetup::IsLive(owner->group) ? owner->group->get_alpha() : 0.0f;
        state = kSwapFadingOut;
        [[fallthrough]];
    case kSwapFadingOut:
        // The alpha is applied before it is lowered, so a value under 0 never reaches the group;
        // SwapText applies the exact 0.
        if (alpha > 0.0f)
        {
            Apply(alpha);
            alpha -= step;
            return true;
        }
        if (!SwapText())
            break;
        state = kSwapFadingIn;
        [[fallthrough]];
    case kSwapFadingIn:
        if (alpha < 1.0f)
        {
            Apply(alpha);
            alpha += step;
            return true;
        }
        // The last step can carry alpha past 1, so the end value is set exactly.
        Apply(1.0f);
        break;
    default:
        return false;
    }
    state = kSwapDone;
    return false;
}

managed::Object* FadingLabelSwap::get_Current()
{
    return state != kSwapDone ? managed::New<RadirEngine::WaitForEndOfFrame>() : nullptr;
}

void FadingLabelSwap::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A label swap cannot be restarted.");
}

RADIR_MANAGED_CLASS(FadingLabel, RadirEngine::MonoBehaviour, kGameNamespace, "FadingLabel")
{
    RADIR_FIELD(label);
    RADIR_FIELD(group);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(SetText);
    RADIR_METHOD(Clear);
    // Must stay registered under the name in kFadingLabelSwapName, by which the swap is started
    // and stopped.
    RADIR_METHOD(SwapRoutine).Private();
}

RADIR_MANAGED_CLASS(FadingLabelSwap, managed::Object, kGameNamespace, "FadingLabelSwap")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(text).Private();
    RADIR_FIELD(colour).Private();
    RADIR_FIELD(alpha).Private();
    RADIR_FIELD(state).Private();
}
} // namespace Game
