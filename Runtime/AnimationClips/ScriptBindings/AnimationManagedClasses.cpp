/*
 * Keeps one table of the managed classes that the animation code needs. The first request
 * registers a build and a clear callback with the scripting runtime and builds the table if it is
 * still absent. A rebuild refills the same block, while a clear frees it, and the next request
 * then allocates a new one.
 */
#include "Runtime/AnimationClips/ScriptBindings/AnimationManagedClasses.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingClassLookup.h"

#include <new>

namespace
{
// In the member order of AnimationManagedClasses.
constexpr ManagedClassEntry kAnimationClassEntries[] = {
    {"RadirEngine", "AnimationEvent", true},
    {"RadirEngine", "AnimationState", false},
    {"RadirEngine", "Animator", false},
    {"RadirEngine", "AnimatorClipInfo", false},
    {"RadirEngine", "AnimatorStateInfo", true},
    {"RadirEngine", "AnimatorTransitionInfo", true},
    {"RadirEngine.Experimental.Director", "AnimatorControllerPlayable", false},
    {"RadirEngine", "HumanBone", true},
    {"RadirEngine", "SkeletonBone", true},
};
constexpr size_t kAnimationClassCount = sizeof(kAnimationClassEntries) / sizeof(kAnimationClassEntries[0]);
// Stops the build when the entry count changes, as a reminder that BuildAnimationManagedClasses
// assigns by position: a new class needs an entry, a member and an assignment with the matching
// index.
static_assert(kAnimationClassCount == 9);

// Main thread only; freed with the scripting runtime's class tables.
AnimationManagedClasses* s_Classes = nullptr;
bool s_Registered = false;

void BuildAnimationManagedClasses()
{
    // Allocates only when no table exists, so references handed out earlier stay valid across a
    // rebuild, though not across a clear.
    if (s_Classes == nullptr)
    {
        void* memory = MallocLabeled(sizeof(AnimationManagedClasses), alignof(AnimationManagedClasses),
            kMemScriptManager, 0, __FILE__, __LINE__);
        s_Classes = new (memory) AnimationManagedClasses();
    }
    ScriptingClassPtr found[kAnimationClassCount];
    LookUpManagedClassEntries("RadirEngine.dll", kAnimationClassEntries, kAnimationClassCount, found);
    AnimationManagedClasses& classes = *s_Classes;
    classes.animationEvent = found[0];
    classes.animationState = found[1];
    classes.animator = found[2];
    classes.animatorClipInfo = found[3];
    classes.animatorStateInfo = found[4];
    classes.animatorTransitionInfo = found[5];
    classes.animatorControllerPlayable = found[6];
    classes.humanBone = found[7];
    classes.skeletonBone = found[8];
}

void ClearAnimationManagedClasses()
{
    if (s_Classes == nullptr)
        return;
    // Placement new needs the explicit destructor call, and the memory goes back under the label
    // it was allocated with.
    s_Classes->~AnimationManagedClasses();
    FreeLabeled(s_Classes, kMemScriptManager);
    s_Classes = nullptr;
}
} // namespace

void LookUpManagedClassEntries(
    const char* assembly, const ManagedClassEntry* entries, size_t count, ScriptingClassPtr* classes)
{
    for (size_t i = 0; i < count; ++i)
    {
        const ManagedClassEntry& entry = entries[i];
        classes[i] = entry.required ? RequireScriptingClass(assembly, entry.namespaze, entry.name)
                                    : FindScriptingClass(assembly, entry.namespaze, entry.name);
    }
}

const AnimationManagedClasses& GetAnimationManagedClasses()
{
    // Tracked apart from `s_Classes`, which a clear sets back to null; testing the table instead
    // would register the callbacks again.
    if (!s_Registered)
    {
        s_Registered = true;
        RegisterManagedClassTable(&BuildAnimationManagedClasses, &ClearAnimationManagedClasses);
    }
    if (s_Classes == nullptr)
        BuildAnimationManagedClasses();
    return *s_Classes;
}
