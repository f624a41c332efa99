/*
 * Allocates and constructs the two tween change events for native callers, and describes them to
 * the script runtime with the same Construct as their constructor.
 */
#include "ScriptApi/Widgets/Tweens/ColourTweenEvent.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine::UI
{
ColourTweenEvent* ColourTweenEvent::New()
{
    auto* event = Events::AllocateObject<ColourTweenEvent>();
    // Allocation alone does not run the base event's set-up, so Construct must come before the
    // event is returned.
    event->Construct();
    return event;
}

FloatTweenEvent* FloatTweenEvent::New()
{
    auto* event = Events::AllocateObject<FloatTweenEvent>();
    event->Construct();
    return event;
}

RADIR_MANAGED_CLASS(ColourTweenEvent, Events::SerializableEvent<Color>, "RadirEngine.UI", "ColourTweenEvent")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(FloatTweenEvent, Events::SerializableEvent<float>, "RadirEngine.UI", "FloatTweenEvent")
{
    builder.Serializable();
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine::UI
