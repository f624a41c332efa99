#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Input/Input.h"

namespace Game
{
// The scene's two-thumb input: a touch beginning on the tap half below the top margin switches
// the colour (one tap a frame), a touch held on the other half jumps. Touch positions are pixels
// with y up; the player's setting exchanges the halves and is read at each use. Touches are read
// one by one, no per-frame array.
struct TouchGestures : LazySingletonBehaviour<TouchGestures>
{
    using Handler = RadirEngine::Events::EventAction<>;

    float topMargin;
    Handler* TapEvent;
    bool inputDisabled;

    void Construct();
    void add_TapEvent(Handler* handler);
    void remove_TapEvent(Handler* handler);
    bool IsHoldTouched();
    bool get_InputDisabled() const { return inputDisabled; }
    void set_InputDisabled(bool value) { inputDisabled = value; }

    void Start();
    void Update();

    // x <= width * 0.5 is the left half.
    static bool IsOnLeftHalf(float x, float width) { return x <= width * 0.5f; }

private:
    bool IsBelowMargin(const RadirEngine::Touch& touch, float height) const;
};
RADIR_MANAGED_TYPE(TouchGestures);
} // namespace Game
