#include "ScriptApi/ImmediateGUI/SliderState.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(SliderState, managed::Object, "RadirEngine", "SliderState")
{
    builder.Sealed();
    RADIR_FIELD(dragOrigin);
    RADIR_FIELD(dragOriginValue);
    RADIR_FIELD(dragging);
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine
