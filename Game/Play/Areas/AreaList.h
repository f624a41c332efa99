#pragma once

#include "Game/Play/Areas/AreaZone.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
// A level's areas: the `AreaZone`s of the object's direct children, in child order, taken when
// it awakes.
struct AreaList : RadirEngine::MonoBehaviour
{
    managed::List<AreaZone*>* areas;

    // The first area whose open span (start, start + width) holds the point's x; null when none
    // does. Overlapping areas resolve to the earlier child.
    AreaZone* FindArea(RadirEngine::Vector3 point);

    void Awake();
};
RADIR_MANAGED_TYPE(AreaList);
} // namespace Game
