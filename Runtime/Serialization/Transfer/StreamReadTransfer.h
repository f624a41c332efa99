#pragma once

#include "Runtime/Serialization/Transfer/StreamReadTransferBase.h"

// A companion file of a serialized file held in memory.
struct ResourceImage
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
};

// Slot 0 "resG", 1 "res", 2 "resS".
struct ResourceImageGroup
{
    ResourceImage images[3];
};

// Reads back what StreamWriteTransfer wrote, for a stored layout equal to the current one.
class StreamReadTransfer : public StreamReadTransferBase<StreamReadTransfer, false>
{
public:
    explicit StreamReadTransfer(TransferFlags flags, MemoryLabel label = kMemSerialization)
        : StreamReadTransferBase(flags, label)
    {
    }

    const ResourceImageGroup& GetResourceImages() const { return m_ResourceImages; }
    void SetResourceImages(const ResourceImageGroup& images) { m_ResourceImages = images; }

private:
    ResourceImageGroup m_ResourceImages;
};
