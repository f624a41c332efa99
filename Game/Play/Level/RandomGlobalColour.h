#pragma once

#include "Game/Flow/LazySingletonBehaviour.h"

#include <cstdint>

namespace Game
{
// Feeds one random colour to a global shader property when the level starts, so that level
// materials reading it vary from attempt to attempt.
struct RandomGlobalColour : LazySingletonBehaviour<RandomGlobalColour>
{
    // The global property every level shader may read.
    static constexpr const char* kPropertyName = "_RandomGlobalColour";

    int32_t propertyId;

    void Awake();
    void Start();
};
RADIR_MANAGED_TYPE(RandomGlobalColour);
} // namespace Game
