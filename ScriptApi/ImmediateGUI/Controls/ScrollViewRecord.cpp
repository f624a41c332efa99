/*
 * Describes a scroll view's per-control state to the script runtime as a sealed class, with its
 * fields and its constructor.
 */
#include "ScriptApi/ImmediateGUI/Controls/ScrollViewRecord.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(ScrollViewRecord, managed::Object, "RadirEngine", "ScrollViewRecord")
{
    builder.Sealed();
    RADIR_FIELD(position);
    RADIR_FIELD(visibleRect);
    RADIR_FIELD(viewRect);
    RADIR_FIELD(scrollPosition);
    RADIR_FIELD(apply);
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine
