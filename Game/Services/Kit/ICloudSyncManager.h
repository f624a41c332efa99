#pragma once

#include "Game/Flow/SingletonBehaviour.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Events/EventAction.h"

namespace Game
{
// The script side of the kit's cloud progress: starts the sync, saves progress bytes, and
// raises DataLoaded with the bytes another device stored. Its object is named
// "QViOSRadirKit.ICloudSyncManager", where the kit sends "NewGameDynamicDataLoadedHandler".
struct ICloudSyncManager : SingletonBehaviour<ICloudSyncManager>
{
    using DataHandler = RadirEngine::Events::EventAction<managed::ArrayOf<uint8_t>*>;

    DataHandler* DataLoaded;

    static void Init();
    // A null array raises the null-reference error.
    static void Save(managed::ArrayOf<uint8_t>* data);
    static void Synchronize();

    void add_DataLoaded(DataHandler* handler);
    void remove_DataLoaded(DataHandler* handler);
    // Text that is not base64 raises the format error here, and the event is not raised.
    void NewGameDynamicDataLoadedHandler(managed::String* text);
};
RADIR_MANAGED_TYPE(ICloudSyncManager);
} // namespace Game
