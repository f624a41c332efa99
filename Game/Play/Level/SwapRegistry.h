#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"
#include "Game/Play/Level/MaterialTagSwap.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"

namespace Game
{
// Every colour swap of the scene, so that an attempt can undo them together, once per scene; a
// swap that registers after that is undone at once.
struct SwapRegistry : LazySingletonBehaviour<SwapRegistry>
{
    bool restoredAll;
    managed::List<MaterialTagSwap*>* swaps;

    void Construct();
    void Register(MaterialTagSwap* swap);
    void RestoreAll();
};
RADIR_MANAGED_TYPE(SwapRegistry);
} // namespace Game
