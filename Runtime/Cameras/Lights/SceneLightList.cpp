/*
 * Keeps the one global light list: creating it again leaves the existing list alone, and
 * destroying it resets the pointer to null.
 */
#include "Runtime/Cameras/Lights/SceneLightList.h"

#include "Runtime/Cameras/Lights/Light.h"

namespace
{
SceneLightList* gSceneLightList = nullptr;
} // namespace

SceneLightList* GetSceneLightListPtr()
{
    return gSceneLightList;
}

void CreateSceneLightList()
{
    if (gSceneLightList == nullptr)
        gSceneLightList = new SceneLightList();
}

void DestroySceneLightList()
{
    delete gSceneLightList;
    gSceneLightList = nullptr;
}
