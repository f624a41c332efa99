/*
 * Turns keyboard and controller input into events for the selected object. Each `Process` sends
 * the update event first, then a move, then submit or cancel, and an event record marked as used
 * ends the frame's work early. `ReadMove` builds the move from latched axes and key presses. The
 * latches and swipe sums live in fields because a step depends on what earlier frames saw.
 */
#include "Game/Flow/Screens/MenuNavigationInputModule.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Widgets/EventSystem/EventDispatch.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"

namespace Game
{
using RadirEngine::Input;
using RadirEngine::Vector2;
using RadirEngine::UI::EventDispatch;
using RadirEngine::UI::EventSystem;

namespace
{
managed::String* Text(const char* text)
{
    return managed::String::NewFromUTF8(text);
}

// One latched axis: beyond the fire level it gives its sign once, then waits to come back inside.
float LatchedStep(float value, bool& armed)
{
    // The bounds count as inside. Readings of 0.95, 0.97, 0.5 and 0.95 give 1, 0, 0 and 1: the
    // first disarms the latch, 0.5 arms it again. A jump from 1 straight to -1 gives nothing, as
    // no reading inside the level came between.
    if (value >= -MenuNavigationInputModule::kAxisFireLevel && value <= MenuNavigationInputModule::kAxisFireLevel)
    {
        armed = true;
        return 0.0f;
    }
    // NaN fails both comparisons above and arrives here; it equals nothing, itself included, so it
    // yields no step and leaves the latch alone.
    if (!armed || !(value == value))
        return 0.0f;
    armed = false;
    return value > 0.0f ? 1.0f : -1.0f;
}

// One swipe axis: the first step comes 0.3 of a step out, each later one a whole step further.
float SwipeStep(float accumulated, int32_t& steps, float stepLength)
{
    // With a step length of 700 and no steps taken, the first step right comes past 210 and the
    // next past 1400, as the margin is then 1. After one step, falling below 0 takes it back. A
    // call gives at most one step, however far the sum has jumped.
    const float margin = steps != 0 ? 1.0f : 0.3f;
    if (accumulated > (float(steps) + margin) * stepLength)
    {
        ++steps;
        return 1.0f;
    }
    if (accumulated < (float(steps) - margin) * stepLength)
    {
        --steps;
        return -1.0f;
    }
    return 0.0f;
}
} // namespace

void MenuNavigationInputModule::Construct()
{
    InputModuleBase::Construct();
    horizontalAxis = Text("Horizontal");
    verticalAxis = Text("Vertical");
    submitButton = Text("Submit");
    cancelButton = Text("Cancel");
    // Both latches start armed, so the very first push on an axis counts.
    horizontalArmed = true;
    verticalArmed = true;
}

void MenuNavigationInputModule::OnActivate()
{
    InputModuleBase::OnActivate();
    EventSystem* system = GetEventSystem();
    // Read before the selection is cleared below, or the object to restore would be lost; with
    // none selected, the system's first object is used.
    RadirEngine::GameObject* toSelect = system->GetSelectedObject();
    if (toSelect == nullptr)
        toSelect = system->GetFirstSelectedObject();
    // Clearing first makes the next call a change from nothing to the object, even if it was
    // already selected.
    system->SelectObject(nullptr, BaseEventDataOf(this));
    system->SelectObject(toSelect, BaseEventDataOf(this));
}

void MenuNavigationInputModule::OnDeactivate()
{
    InputModuleBase::OnDeactivate();
    GetEventSystem()->SelectObject(nullptr, BaseEventDataOf(this));
}

void MenuNavigationInputModule::Process()
{
    EventSystem* system = GetEventSystem();
    if (system->GetSelectedObject() != nullptr)
    {
        RadirEngine::UI::EventData* data = BaseEventDataOf(this);
        EventDispatch::Dispatch<RadirEngine::UI::UpdateSelectedHandler>(
            system->GetSelectedObject(), data, EventDispatch::get_updateSelectedHandler());
        // The selected object consumed the update, so this frame sends no move, submit or cancel.
        if (data->IsUsed())
            return;
    }
    // With navigation off the axes are not read at all, so their latches keep their state until it
    // is on again.
    if (system->GetSendsNavigation() && SendMove(ReadMove()))
        return;
    // Asked again because the handlers run above may have changed or cleared the selection.
    if (system->GetSelectedObject() == nullptr)
        return;
    RadirEngine::UI::EventData* data = BaseEventDataOf(this);
    // Submit is tested first and wins when both buttons go down in one frame.
    if (Input::GetButtonDown(submitButton))
    {
        EventDispatch::Dispatch<RadirEngine::UI::SubmitHandler>(
            system->GetSelectedObject(), data, EventDispatch::get_submitHandler());
    }
    else if (Input::GetButtonDown(cancelButton))
    {
        EventDispatch::Dispatch<RadirEngine::UI::CancelHandler>(
            system->GetSelectedObject(), data, EventDispatch::get_cancelHandler());
    }
}

bool MenuNavigationInputModule::SendMove(Vector2 move)
{
    RadirEngine::UI::NavigationEventData* data = NavigationEventDataOf(this, move.x, move.y, kDefaultDeadZone);
    const Vector2 vector = data->GetMoveVector();
    // A zero vector sends no event, so an idle frame does not reach the move handler.
    if (!RadirEngine::Mathf::NearlyEqual(vector.x, 0.0f) || !RadirEngine::Mathf::NearlyEqual(vector.y, 0.0f))
    {
        EventDispatch::Dispatch<RadirEngine::UI::MoveHandler>(
            GetEventSystem()->GetSelectedObject(), data, EventDispatch::get_moveHandler());
    }
    return data->IsUsed();
}

// Keyboard and controller: the latched axes, and the four keys on an axis the sticks leave at
// rest. Touch swipes stay out: the menus' scroll views and pagers take drags themselves, so a
// swipe would page twice.
Vector2 MenuNavigationInputModule::ReadMove()
{
    // A stick held past the fire level also reads 0 once its step is spent, so a key can then act
    // on that axis. In the frame where the stick does step, its sign wins over the key.
    Vector2 move = ReadAxisMove();
    const Vector2 keys = ReadKeyMove();
    if (move.x == 0.0f)
        move.x = keys.x;
    if (move.y == 0.0f)
        move.y = keys.y;
    return move;
}

Vector2 MenuNavigationInputModule::ReadAxisMove()
{
    const float x = LatchedStep(Input::GetAxisRaw(horizontalAxis), horizontalArmed);
    // The vertical axis reads inverted: pushing up moves down the list.
    const float y = -LatchedStep(Input::GetAxisRaw(verticalAxis), verticalArmed);
    // Negating a resting 0 gives -0, which compares equal to 0 and is replaced by a plain 0. A raw
    // reading of 1 comes out as -1.
    return {x, y == 0.0f ? 0.0f : y};
}

Vector2 MenuNavigationInputModule::ReadKeyMove()
{
    Vector2 move {0.0f, 0.0f};
    // Opposite keys pressed in the same frame do not cancel out: left wins over right, and up over
    // down below.
    if (Input::GetKeyDown(Text("left")))
        move.x = -1.0f;
    else if (Input::GetKeyDown(Text("right")))
        move.x = 1.0f;
    if (Input::GetKeyDown(Text("up")))
        move.y = 1.0f;
    else if (Input::GetKeyDown(Text("down")))
        move.y = -1.0f;
    return move;
}

Vector2 MenuNavigationInputModule::ReadSwipeMove()
{
    if (Input::get_touchCount() == 0)
        return Vector2::ZeroVector();
    // Only the first touch is followed; further fingers add nothing.
    const RadirEngine::Touch touch = Input::GetTouch(0);
    // A touch in phase 0 clears the sums and step counts, so an earlier swipe cannot push this one
    // over a threshold.
    if (touch.m_Phase == 0)
    {
        swipeX = 0.0f;
        swipeY = 0.0f;
        swipeStepsX = 0;
        swipeStepsY = 0;
        return Vector2::ZeroVector();
    }
    swipeX += touch.m_PositionDelta.x;
    swipeY += touch.m_PositionDelta.y;
    // The axes step independently, so one diagonal drag can move both: from a fresh start, 220
    // across and 80 up pass 210 and 75 and give {1, 1}.
    return {SwipeStep(swipeX, swipeStepsX, kSwipeStepX), SwipeStep(swipeY, swipeStepsY, kSwipeStepY)};
}

RADIR_MANAGED_CLASS(MenuNavigationInputModule, RadirEngine::UI::InputModuleBase, kGameNamespace,
    "MenuNavigationInputModule")
{
    RADIR_FIELD(horizontalAxis).Private();
    RADIR_FIELD(verticalAxis).Private();
    RADIR_FIELD(submitButton).Private();
    RADIR_FIELD(cancelButton).Private();
    RADIR_FIELD(horizontalArmed).Private();
    RADIR_FIELD(verticalArmed).Private();
    RADIR_FIELD(swipeX).Private();
    RADIR_FIELD(swipeY).Private();
    RADIR_FIELD(swipeStepsX).Private();
    RADIR_FIELD(swipeStepsY).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(WantsActivation).Override();
    RADIR_METHOD(OnActivate).Override();
    RADIR_METHOD(OnDeactivate).Override();
    RADIR_METHOD(Process).Override();
    RADIR_METHOD(SendMove).Private();
    RADIR_METHOD(ReadMove).Private();
    RADIR_METHOD(ReadAxisMove).Private();
    RADIR_METHOD(ReadKeyMove).Private();
    RADIR_METHOD(ReadSwipeMove).Private();
}
} // namespace Game
