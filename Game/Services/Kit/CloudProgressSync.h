#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "Platform/ScriptingRuntime/Array.h"

namespace Game
{
// Takes the cloud copy of the progress that another device stored: the kit's sync starts once
// this listens, and each copy it reports goes to the progress store. The store adopts a copy that
// decodes; the records this device holds are merged back into it (a level completed here stays
// completed, the better time wins) and the result is saved, so a stale copy loses nothing.
struct CloudProgressSync : SingletonBehaviour<CloudProgressSync>
{
    void Start();
    void OnDestroy();
    void OnCloudProgress(managed::ArrayOf<uint8_t>* bytes);
};
RADIR_MANAGED_TYPE(CloudProgressSync);
} // namespace Game
