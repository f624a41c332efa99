#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstddef>

// The managed classes the animation module's natives, its event dispatch and the check of
// state-machine-behaviour methods work with. Looked up in "RadirEngine.dll" on first use and again
// whenever the assemblies are bound; a missing class stays null.
struct AnimationManagedClasses
{
    ScriptingClassPtr animationEvent = nullptr;
    ScriptingClassPtr animationState = nullptr;
    ScriptingClassPtr animator = nullptr;
    ScriptingClassPtr animatorClipInfo = nullptr;
    ScriptingClassPtr animatorStateInfo = nullptr;
    ScriptingClassPtr animatorTransitionInfo = nullptr;
    ScriptingClassPtr animatorControllerPlayable = nullptr;
    ScriptingClassPtr humanBone = nullptr;
    ScriptingClassPtr skeletonBone = nullptr;
};

// One class of a table: a required one that is missing logs "Unable to find type [%s]%s.%s".
struct ManagedClassEntry
{
    const char* namespaze;
    const char* name;
    bool required;
};

// The table, built when first asked for (main thread).
const AnimationManagedClasses& GetAnimationManagedClasses();

// Looks each entry up in `assembly` into `classes` (one slot per entry).
void LookUpManagedClassEntries(
    const char* assembly, const ManagedClassEntry* entries, size_t count, ScriptingClassPtr* classes);
