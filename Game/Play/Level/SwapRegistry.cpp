/*
 * Collects swaps as they register and restores them on one call, so the result is the same whether
 * a swap registers before or after it.
 */
#include "Game/Play/Level/SwapRegistry.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void SwapRegistry::Construct()
{
    swaps = managed::List<MaterialTagSwap*>::New();
}

void SwapRegistry::Register(MaterialTagSwap* swap)
{
    swaps->Add(swap);
    if (restoredAll && SceneSetup::IsLive(swap))
        swap->Restore();
}

void SwapRegistry::RestoreAll()
{
    if (restoredAll)
        return;
    // Set before the loop, so a swap that registers while it runs is restored by Register.
    restoredAll = true;
    for (int32_t i = 0; i < swaps->get_Count(); ++i)
    {
        MaterialTagSwap* swap = swaps->get_Item(i);
        // Entries are not removed from the list, so a destroyed swap can still be in it.
        if (SceneSetup::IsLive(swap))
            swap->Restore();
    }
}

RADIR_MANAGED_CLASS(SwapRegistry, LazySingletonBehaviour<SwapRegistry>, kGameNamespace, "SwapRegistry")
{
    RADIR_FIELD(restoredAll).Private();
    RADIR_FIELD(swaps).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Register);
    RADIR_METHOD(RestoreAll);
}
} // namespace Game
