/*
 * Holds the one installed hook table by pointer without copying it, so the table must outlive its
 * installation.
 */
#include "Runtime/Serialization/Loading/ProceduralLoadingHooks.h"

namespace
{
constinit const ProceduralLoadingHooks* s_ProceduralLoadingHooks = nullptr;
} // namespace

void SetProceduralLoadingHooks(const ProceduralLoadingHooks* hooks)
{
    s_ProceduralLoadingHooks = hooks;
}

const ProceduralLoadingHooks* GetProceduralLoadingHooks()
{
    return s_ProceduralLoadingHooks;
}
