#pragma once

#include "ScriptApi/Events/SerializableEvent.h"
#include "ScriptApi/Math/Color.h"

namespace RadirEngine::UI
{
// The change events of the two tween records: each intermediate value goes to their listeners.
struct ColourTweenEvent : Events::SerializableEvent<Color>
{
    void Construct() { SerializableEvent<Color>::Construct(); }
    static ColourTweenEvent* New();
};
RADIR_MANAGED_TYPE(ColourTweenEvent);

struct FloatTweenEvent : Events::SerializableEvent<float>
{
    void Construct() { SerializableEvent<float>::Construct(); }
    static FloatTweenEvent* New();
};
RADIR_MANAGED_TYPE(FloatTweenEvent);
} // namespace RadirEngine::UI
