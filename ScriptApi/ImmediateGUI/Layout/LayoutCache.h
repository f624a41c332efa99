#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
struct LayoutGroup;

// The layout of one GUI owner or window: the group receiving entries, the open groups (the
// outermost at the bottom) and the collector of fixed areas' groups.
struct LayoutCache : managed::Object
{
    LayoutGroup* topLevel;
    managed::List<LayoutGroup*>* groupStack;
    LayoutGroup* areaGroups;

    void Construct();
    static LayoutCache* Make();

    void Push(LayoutGroup* group);
    // Raises the empty-stack error when nothing is open.
    LayoutGroup* Pop();
    LayoutGroup* Peek();
    void CopyFrom(LayoutCache* other);
};
RADIR_MANAGED_TYPE(LayoutCache);
} // namespace RadirEngine
