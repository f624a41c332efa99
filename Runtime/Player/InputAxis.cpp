/*
 * An axis turns the input manager's state into a value and a raw value once per update. Joystick
 * and mouse axes recompute both from the current input, while key axes move the previous value
 * over time, so they depend on deltaTime and on the value left by the last call.
 */
#include "Runtime/Player/InputAxis.h"

#include "Runtime/Player/InputManager.h"

#include <algorithm>

InputAxis::InputAxis()
    : nameHash(HashString32(""))
    , positiveButton(0)
    , negativeButton(0)
    , altPositiveButton(0)
    , altNegativeButton(0)
    , joyNum(0)
    , type(kKeyOrButton)
    , value(0.0f)
    , rawValue(0.0f)
    , axis(0)
    , gravity(0.0f)
    , dead(0.001f)
    , sensitivity(0.1f)
    , snap(false)
    , invert(false)
{
}

InputAxis::InputAxis(const char* name)
    : InputAxis()
{
    SetName(name);
}

void InputAxis::SetName(const char* name)
{
    m_Name = name;
    // HasName rejects on the hash first, so a stale one would hide the axis from lookups by name.
    nameHash = HashString32(m_Name.c_str());
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // The state is kept un-inverted; the stored value is inverted only between updates.
    if (invert)
        value = -value;

    switch (type)
    {
    case kJoystickAxis:
    {
        rawValue = input.GetJoystickAxis(joyNum, axis);
        const float scaled = sensitivity * rawValue;
        // Past the dead zone the rest is stretched to start at 0: with dead 0.2, a scaled 0.6
        // gives 0.4 / 0.8 = 0.5. Clamping comes first, so beyond 1 the dead zone is not consulted.
        if (scaled > 1.0f)
            value = 1.0f;
        else if (scaled < -1.0f)
            value = -1.0f;
        else if (-dead < scaled && scaled < dead)
            value = 0.0f;
        else if (dead >= 1.0f)
            value = 0.0f; // a dead zone over the whole range would divide by 0
        else if (scaled > 0.0f)
            value = (scaled - dead) / (1.0f - dead);
        else
            value = -((-scaled - dead) / (1.0f - dead));
        break;
    }
    case kMouseMovement:
    {
        const Vector2f& delta = input.GetMouseDelta();
        const Vector2f& scroll = input.GetMouseScrollDelta();
        rawValue = axis == 0 ? delta.x : axis == 1 ? delta.y : axis == 3 ? scroll.x : scroll.y;
        // Neither clamped nor multiplied by deltaTime, since the input is already a movement.
        value = sensitivity * rawValue;
        break;
    }
    case kKeyOrButton:
    {
        const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        rawValue = 0.0f;
        // Opposite keys held together freeze the value where it is; gravity does not act either.
        if (positive && negative)
            break;
        if (positive)
        {
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                // Gravity helps while the value is still on the other side: from -0.5 with both
                // rates 3 and deltaTime 0.1, it goes to -0.2, then 0.1.
                value += deltaTime * sensitivity;
                if (value < 0.0f)
                    value += deltaTime * gravity;
            }
            value = std::min(value, 1.0f);
            rawValue = 1.0f;
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= deltaTime * sensitivity;
                if (value > 0.0f)
                    value -= deltaTime * gravity;
            }
            value = std::max(value, -1.0f);
            rawValue = -1.0f;
        }
        else if (gravity != 0.0f)
        {
            // Stopping at 0 keeps a long frame from carrying the value past rest to the other
            // sign.
            if (value > 0.0f)
                value = std::max(value - deltaTime * gravity, 0.0f);
            else if (value < 0.0f)
                value = std::min(value + deltaTime * gravity, 0.0f);
        }
        break;
    }
    default:
        break;
    }

    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}
