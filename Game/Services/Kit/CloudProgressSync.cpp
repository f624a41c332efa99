/*
 * Merges progress arriving from the cloud with the progress on this device and saves the result.
 * Start subscribes to the sync manager, which then calls OnCloudProgress with the raw bytes of
 * each copy. The store adopts those bytes as its data, and the former local records are merged
 * into it level by level.
 */
#include "Game/Services/Kit/CloudProgressSync.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Services/Kit/ICloudSyncManager.h"

namespace Game
{
namespace
{
ICloudSyncManager::DataHandler* CloudHandler(CloudProgressSync* sync)
{
    // The handler is bound by name, so the text must match the method registered at the end.
    return HandlerOf<ICloudSyncManager::DataHandler>(sync, "OnCloudProgress", 1);
}

// Each record of `local` merged into the same place of `adopted`.
void MergeRecords(ProgressData* local, ProgressData* adopted)
{
    if (local == nullptr || local->sets == nullptr)
        return;
    // Missing sets, worlds and records are passed over, which leaves the adopted copy's entries as
    // they are.
    for (int32_t s = 0; s < int32_t(local->sets->GetLength()) && s < ProgressData::kMaxSets; ++s)
    {
        ProgressSet* set = local->sets->Data()[s];
        if (set == nullptr || set->worlds == nullptr)
            continue;
        for (int32_t w = 0; w < int32_t(set->worlds->GetLength()); ++w)
        {
            WorldRecord* world = set->worlds->Data()[w];
            if (world == nullptr || world->records == nullptr)
                continue;
            WorldRecord* into = adopted->GetSet(s)->GetWorld(w);
            for (int32_t l = 0; l < int32_t(world->records->GetLength()); ++l)
                if (LevelRecord* record = world->records->Data()[l])
                    into->SetRecord(l, LevelRecord::Merge(record, into->GetRecord(l)));
        }
    }
}
} // namespace

void CloudProgressSync::Start()
{
    ICloudSyncManager* manager = ICloudSyncManager::get_Instance();
    if (manager == nullptr)
        return;
    // Subscribed before Init, so a copy loaded during the start is not missed.
    manager->add_DataLoaded(CloudHandler(this));
    ICloudSyncManager::Init();
}

void CloudProgressSync::OnDestroy()
{
    SingletonBehaviour<CloudProgressSync>::OnDestroy();
    if (ICloudSyncManager::get_HasInstance())
        ICloudSyncManager::instance->remove_DataLoaded(CloudHandler(this));
}

void CloudProgressSync::OnCloudProgress(managed::ArrayOf<uint8_t>* bytes)
{
    ProgressStore* store = ProgressStore::get_Instance();
    if (store == nullptr)
        return;
    // Taken before LoadFromBytes, which replaces the store's data; afterwards the local records
    // could no longer be reached through the store.
    ProgressData* local = store->get_Data();
    ProgressData* adopted = store->LoadFromBytes(bytes);
    // Bytes that don't decode end here, with nothing merged or saved.
    if (adopted == nullptr)
        return;
    MergeRecords(local, adopted);
    store->SaveProgress();
}

RADIR_MANAGED_CLASS(CloudProgressSync, SingletonBehaviour<CloudProgressSync>, kGameNamespace, "CloudProgressSync")
{
    RADIR_METHOD(Start);
    RADIR_METHOD(OnDestroy);
    RADIR_METHOD(OnCloudProgress);
}
} // namespace Game
