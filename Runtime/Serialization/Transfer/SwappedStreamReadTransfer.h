#pragma once

#include "Runtime/Serialization/Transfer/StreamReadTransferBase.h"

// Reads a big-endian stream of the current layout: every value byte-swapped, bulk bytes as stored.
class SwappedStreamReadTransfer : public StreamReadTransferBase<SwappedStreamReadTransfer, true>
{
public:
    explicit SwappedStreamReadTransfer(TransferFlags flags, MemoryLabel label = kMemSerialization)
        : StreamReadTransferBase(flags, label)
    {
    }
};
