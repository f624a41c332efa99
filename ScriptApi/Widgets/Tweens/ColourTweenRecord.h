#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Widgets/Tweens/ColourTweenEvent.h"

#include <cstdint>

namespace RadirEngine::UI
{
// The channels a colour tween moves.
enum class ColourTweenMode : int32_t
{
    All = 0,
    ColourOnly = 1, // alpha stays at the start value
    AlphaOnly = 2, // red, green and blue stay at the start values
};
RADIR_MANAGED_TYPE(ColourTweenMode);

// A colour cross-fade for the tween driver: start and target colours, the channels that move, the
// duration and the time it runs on; each applied colour goes to the change event. A value
// record: the driver works on its own copy.
struct ColourTweenRecord
{
    ColourTweenEvent* changeEvent;
    Color startColor;
    Color targetColor;
    ColourTweenMode mode;
    float duration;
    bool unscaledTime;

    Color get_startColor() { return startColor; }
    void set_startColor(Color value) { startColor = value; }
    Color get_targetColor() { return targetColor; }
    void set_targetColor(Color value) { targetColor = value; }
    ColourTweenMode get_mode() { return mode; }
    void set_mode(ColourTweenMode value) { mode = value; }
    float get_duration() { return duration; }
    void set_duration(float value) { duration = value; }
    bool get_unscaledTime() { return unscaledTime; }
    void set_unscaledTime(bool value) { unscaledTime = value; }

    // Fires the change event with the colour at progress t (clamped to 0..1); nothing without one.
    void Apply(float t);
    bool HasTarget() { return changeEvent != nullptr; }
    void AddChangeCallback(Events::EventAction<Color>* action);
    float GetDuration() { return duration; }
    bool GetUnscaledTime() { return unscaledTime; }
};
RADIR_MANAGED_TYPE(ColourTweenRecord);

// A float tween for the tween driver, with the same operations.
struct FloatTweenRecord
{
    FloatTweenEvent* changeEvent;
    float startValue;
    float targetValue;
    float duration;
    bool unscaledTime;

    float get_startValue() { return startValue; }
    void set_startValue(float value) { startValue = value; }
    float get_targetValue() { return targetValue; }
    void set_targetValue(float value) { targetValue = value; }
    float get_duration() { return duration; }
    void set_duration(float value) { duration = value; }
    bool get_unscaledTime() { return unscaledTime; }
    void set_unscaledTime(bool value) { unscaledTime = value; }

    void Apply(float t);
    bool HasTarget() { return changeEvent != nullptr; }
    void AddChangeCallback(Events::EventAction<float>* action);
    float GetDuration() { return duration; }
    bool GetUnscaledTime() { return unscaledTime; }
};
RADIR_MANAGED_TYPE(FloatTweenRecord);
} // namespace RadirEngine::UI
