/*
 * Polls the screen's touches in two ways. Update looks once a frame for a touch that has just
 * begun on the tap half and raises TapEvent, while IsHoldTouched scans the current touches
 * whenever it is called and keeps no state. Both obey inputDisabled, the top margin and the swap
 * setting, so the two halves stay complementary.
 */
#include "Game/Play/Runner/TouchGestures.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/GameSettings.h"
#include "Game/GameNames.h"
#include "ScriptApi/Rendering/Screen.h"

namespace Game
{
namespace
{
using RadirEngine::Input;
using RadirEngine::Screen;
using RadirEngine::Touch;

constexpr int32_t kPhaseBegan = 0;
constexpr int32_t kPhaseEnded = 3;
constexpr int32_t kPhaseCanceled = 4;
} // namespace

void TouchGestures::Construct()
{
    topMargin = 40.0f;
}

void TouchGestures::add_TapEvent(Handler* handler)
{
    TapEvent = CombinedHandler(TapEvent, handler, true);
}

void TouchGestures::remove_TapEvent(Handler* handler)
{
    TapEvent = CombinedHandler(TapEvent, handler, false);
}

bool TouchGestures::IsBelowMargin(const Touch& touch, float height) const
{
    // On a screen 1000 pixels high with a margin of 40, y 959 counts and y 960 does not.
    return touch.m_Position.y < height - topMargin;
}

void TouchGestures::Start()
{
    // The two halves are used by different fingers at the same time, so the second finger must be
    // reported too.
    Input::set_multiTouchEnabled(true);
}

// The tap half is the left one unless the setting swaps them.
void TouchGestures::Update()
{
    if (inputDisabled)
        return;
    const bool tapOnLeft = !GameSettings::get_SwapTouchSides();
    const float width = float(Screen::get_width());
    const float height = float(Screen::get_height());
    const int32_t touches = Input::get_touchCount();
    for (int32_t i = 0; i < touches; ++i)
    {
        const Touch touch = Input::GetTouch(i);
        if (touch.m_Phase != kPhaseBegan || !IsBelowMargin(touch, height))
            continue;
        // A touch on the hold half is passed over, not the end of the search: a later touch in the
        // list may still be the tap.
        if (IsOnLeftHalf(touch.m_Position.x, width) != tapOnLeft)
            continue;
        if (TapEvent != nullptr)
            TapEvent->Invoke();
        // Leaves after the first accepted touch even when nobody listens, so two fingers landing
        // together give one tap.
        return;
    }
}

bool TouchGestures::IsHoldTouched()
{
    if (inputDisabled)
        return false;
    const bool holdOnLeft = GameSettings::get_SwapTouchSides();
    const float width = float(Screen::get_width());
    const float height = float(Screen::get_height());
    const int32_t touches = Input::get_touchCount();
    for (int32_t i = 0; i < touches; ++i)
    {
        const Touch touch = Input::GetTouch(i);
        // A lifted or cancelled touch is still listed in its last frame and must not count as
        // held. The other phases do, so a hold starts in the frame the touch begins.
        if (touch.m_Phase == kPhaseEnded || touch.m_Phase == kPhaseCanceled || !IsBelowMargin(touch, height))
            continue;
        if (IsOnLeftHalf(touch.m_Position.x, width) == holdOnLeft)
            return true;
    }
    return false;
}

RADIR_MANAGED_CLASS(TouchGestures, LazySingletonBehaviour<TouchGestures>, kGameNamespace, "TouchGestures")
{
    RADIR_FIELD(topMargin);
    RADIR_FIELD(TapEvent).Private();
    RADIR_FIELD(inputDisabled).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(add_TapEvent);
    RADIR_METHOD(remove_TapEvent);
    RADIR_METHOD(IsHoldTouched);
    RADIR_METHOD(get_InputDisabled);
    RADIR_METHOD(set_InputDisabled);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game
