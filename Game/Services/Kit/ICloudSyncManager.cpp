/*
 * Passes progress bytes between scripts and the native cloud sync. Outgoing data goes to the
 * native entry as a pointer and a length; incoming data arrives as base64 text, is decoded and is
 * raised through DataLoaded.
 */
#include "Game/Services/Kit/ICloudSyncManager.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Services/Kit/KitNames.h"
#include "NativeKits/NativeKitEntries.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Convert.h"
#include "Platform/ScriptingRuntime/Exception.h"

namespace Game
{
void ICloudSyncManager::Init()
{
    QViCloudProgressSyncInit();
}

void ICloudSyncManager::Save(managed::ArrayOf<uint8_t>* data)
{
    if (data == nullptr)
        managed::RaiseNullReference();
    QViCloudProgressSyncSave(data->Data(), data->GetLength());
}

void ICloudSyncManager::Synchronize()
{
    QViCloudProgressSyncSynchronize();
}

void ICloudSyncManager::add_DataLoaded(DataHandler* handler)
{
    // CombinedHandler returns the resulting handler, so it has to be stored back; the last
    // argument chooses adding (true) or removing (false).
    DataLoaded = CombinedHandler(DataLoaded, handler, true);
}

void ICloudSyncManager::remove_DataLoaded(DataHandler* handler)
{
    DataLoaded = CombinedHandler(DataLoaded, handler, false);
}

void ICloudSyncManager::NewGameDynamicDataLoadedHandler(managed::String* text)
{
    // Decoding comes before the subscriber check, so malformed text raises even when nobody
    // listens. For example, "AQID" reaches the handlers as the bytes 1, 2, 3.
    managed::ArrayOf<uint8_t>* bytes = managed::Convert::FromBase64String(text);
    if (DataLoaded != nullptr)
        DataLoaded->Invoke(bytes);
}

RADIR_MANAGED_CLASS(ICloudSyncManager, SingletonBehaviour<ICloudSyncManager>, kKitNamespace, "ICloudSyncManager")
{
    RADIR_FIELD(DataLoaded).Private();
    RADIR_METHOD(Init);
    RADIR_METHOD(Save);
    RADIR_METHOD(Synchronize);
    RADIR_METHOD(add_DataLoaded);
    RADIR_METHOD(remove_DataLoaded);
    RADIR_METHOD(NewGameDynamicDataLoadedHandler);
}
} // namespace Game
