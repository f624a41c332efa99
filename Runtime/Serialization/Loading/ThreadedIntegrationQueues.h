#pragma once

#include "Runtime/ObjectModel/InstanceID.h"
#include "Runtime/Serialization/Loading/BlockRecordQueue.h"

#include <cstdint>

// A texture whose upload to the device started on the loading thread: it joins the live object
// set once the device has passed the fence.
struct UploadRecord
{
    uint64_t request;
    uint64_t fence;
    InstanceID instanceID;
    int32_t padding;
};
static_assert(sizeof(UploadRecord) == 24);

// The hand-over of loaded objects from the loading thread (producer) to the main thread
// (consumer) of one load operation.
struct ThreadedIntegrationQueues
{
    static constexpr uint32_t kObjectBlockSize = 4096;
    static constexpr uint32_t kUploadBlockSize = 24576;

    // Instance ids of objects to integrate.
    BlockRecordQueue objects {sizeof(InstanceID), kObjectBlockSize, kMemSerialization};
    // Uploads to wait for, in load order.
    BlockRecordQueue uploads {sizeof(UploadRecord), kUploadBlockSize, kMemSerialization};

    void FreeBlocks()
    {
        objects.FreeBlocks();
        uploads.FreeBlocks();
    }
};
