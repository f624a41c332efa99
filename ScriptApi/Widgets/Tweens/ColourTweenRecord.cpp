/*
 * Turns a tween's progress into a colour or float and fires it at the record's listeners, and
 * describes both records to the script runtime. The change event is made when the first callback
 * is added, and until then Apply does nothing. The tween driver takes records by value, so
 * callbacks belong on the record before the tween starts: an event created later on the original
 * does not reach the copy.
 */
#include "ScriptApi/Widgets/Tweens/ColourTweenRecord.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

#include <algorithm>

namespace RadirEngine::UI
{
namespace
{
float ClampUnit(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void ColourTweenRecord::Apply(float t)
{
    if (!HasTarget())
        return;
    // All four channels are interpolated first, then the ones the mode holds still are put back
    // from the start colour. With start alpha 1 and target alpha 0, ColourOnly fires alpha 1 at
    // every t.
    Color colour = Color::Interpolate(startColor, targetColor, ClampUnit(t));
    if (mode == ColourTweenMode::ColourOnly)
        colour.a = startColor.a;
    else if (mode == ColourTweenMode::AlphaOnly)
    {
        colour.r = startColor.r;
        colour.g = startColor.g;
        colour.b = startColor.b;
    }
    changeEvent->Fire(colour);
}

void ColourTweenRecord::AddChangeCallback(Events::EventAction<Color>* action)
{
    // Creating the event also makes HasTarget true. Later callbacks join the same event, so
    // earlier listeners are kept.
    if (changeEvent == nullptr)
        changeEvent = ColourTweenEvent::New();
    changeEvent->AddRuntimeListener(action);
}

void FloatTweenRecord::Apply(float t)
{
    // From 2 to 6, t = 0.25 fires 3, and t = 1.5 is clamped to 1 and fires 6.
    if (HasTarget())
        changeEvent->Fire(startValue + (targetValue - startValue) * ClampUnit(t));
}

void FloatTweenRecord::AddChangeCallback(Events::EventAction<float>* action)
{
    if (changeEvent == nullptr)
        changeEvent = FloatTweenEvent::New();
    changeEvent->AddRuntimeListener(action);
}

RADIR_MANAGED_ENUM(ColourTweenMode, "RadirEngine.UI", "ColourTweenMode")

RADIR_MANAGED_STRUCT(ColourTweenRecord, "RadirEngine.UI", "ColourTweenRecord")
{
    // The fields are private to scripts, which reach the values through the accessors below; the
    // event has no accessor and is filled through AddChangeCallback.
    RADIR_FIELD(changeEvent).Private();
    RADIR_FIELD(startColor).Private();
    RADIR_FIELD(targetColor).Private();
    RADIR_FIELD(mode).Private();
    RADIR_FIELD(duration).Private();
    RADIR_FIELD(unscaledTime).Private();
    RADIR_METHOD(get_startColor);
    RADIR_METHOD(set_startColor);
    RADIR_METHOD(get_targetColor);
    RADIR_METHOD(set_targetColor);
    RADIR_METHOD(get_mode);
    RADIR_METHOD(set_mode);
    RADIR_METHOD(get_duration);
    RADIR_METHOD(set_duration);
    RADIR_METHOD(get_unscaledTime);
    RADIR_METHOD(set_unscaledTime);
    RADIR_METHOD(Apply);
    RADIR_METHOD(HasTarget);
    RADIR_METHOD(AddChangeCallback);
    RADIR_METHOD(GetDuration);
    RADIR_METHOD(GetUnscaledTime);
}

RADIR_MANAGED_STRUCT(FloatTweenRecord, "RadirEngine.UI", "FloatTweenRecord")
{
    RADIR_FIELD(changeEvent).Private();
    RADIR_FIELD(startValue).Private();
    RADIR_FIELD(targetValue).Private();
    RADIR_FIELD(duration).Private();
    RADIR_FIELD(unscaledTime).Private();
    RADIR_METHOD(get_startValue);
    RADIR_METHOD(set_startValue);
    RADIR_METHOD(get_targetValue);
    RADIR_METHOD(set_targetValue);
    RADIR_METHOD(get_duration);
    RADIR_METHOD(set_duration);
    RADIR_METHOD(get_unscaledTime);
    RADIR_METHOD(set_unscaledTime);
    RADIR_METHOD(Apply);
    RADIR_METHOD(HasTarget);
    RADIR_METHOD(AddChangeCallback);
    RADIR_METHOD(GetDuration);
    RADIR_METHOD(GetUnscaledTime);
}
} // namespace RadirEngine::UI
