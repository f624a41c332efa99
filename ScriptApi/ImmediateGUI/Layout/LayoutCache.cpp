/*
 * Keeps the open group, the stack of nested groups and the collector of fixed areas for one owner
 * or window. Construct puts topLevel on the stack, so Peek has an answer before a group is opened.
 * CopyFrom shares the three references: a push through one cache shows in the other, a newly
 * assigned topLevel does not.
 */
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"

namespace RadirEngine
{
void LayoutCache::Construct()
{
    topLevel = LayoutGroup::Make();
    groupStack = managed::List<LayoutGroup*>::New();
    groupStack->Add(topLevel);
    areaGroups = LayoutGroup::Make();
}

LayoutCache* LayoutCache::Make()
{
    auto* cache = static_cast<LayoutCache*>(managed::NewObject(managed::ClassOf<LayoutCache>()));
    if (cache == nullptr)
        managed::RaiseOutOfMemory();
    cache->Construct();
    return cache;
}

void LayoutCache::Push(LayoutGroup* group)
{
    groupStack->Add(group);
}

// Peek comes first because it raises on an empty stack, before RemoveAt could be given index -1.
LayoutGroup* LayoutCache::Pop()
{
    LayoutGroup* top = Peek();
    groupStack->RemoveAt(groupStack->get_Count() - 1);
    return top;
}

LayoutGroup* LayoutCache::Peek()
{
    if (groupStack->get_Count() == 0)
        managed::RaiseInvalidOperation("Stack empty.");
    return groupStack->get_Item(groupStack->get_Count() - 1);
}

void LayoutCache::CopyFrom(LayoutCache* other)
{
    topLevel = other->topLevel;
    groupStack = other->groupStack;
    areaGroups = other->areaGroups;
}

RADIR_MANAGED_CLASS(LayoutCache, managed::Object, "RadirEngine", "LayoutCache")
{
    builder.Sealed();
    RADIR_FIELD(topLevel);
    RADIR_FIELD(groupStack);
    RADIR_FIELD(areaGroups);
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine
