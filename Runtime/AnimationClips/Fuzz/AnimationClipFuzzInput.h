#pragma once

#include "Runtime/AnimationClips/Clip/AnimationClip.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// One input of the clip fuzz target, shared by the libFuzzer entry and the tests: the first byte
// picks the reader (bit 0 the byte-swapped kind) and the block size (bits 4-6); the rest is a
// clip's stream. Whatever is read must load without a fault, answer its queries and be written
// again. The class registry must be up (the clip is a live object).
inline void RunAnimationClipInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t selector = data[0];
    const size_t blockSize = size_t(16) << (selector >> 4 & 7);
    ++data;
    --size;
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < size; at += blockSize)
    {
        storage.emplace_back(data + at, data + std::min(size, at + blockSize));
        blocks.push_back(storage.back().data());
    }
    if (blocks.empty())
        blocks.push_back(nullptr);
    MemoryCacherReadBlocks reader(blocks.data(), uint32_t(size), blockSize);

    auto* clip = static_cast<AnimationClip*>(
        Object::CreateByClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (selector & 1)
    {
        SwappedStreamReadTransfer transfer(0);
        transfer.SetReader(reader, 0, size);
        clip->RunTransfer(transfer);
        transfer.End();
    }
    else
    {
        StreamReadTransfer transfer(0);
        transfer.SetReader(reader, 0, size);
        clip->RunTransfer(transfer);
        transfer.End();
    }
    clip->OnAfterLoad(kAwakeFromFileLoad);
    clip->GetRange();
    clip->IsHumanMotion();
    clip->GetApparentSpeed();

    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer write(0);
    write.SetWriter(writer);
    clip->RunTransfer(write);
    write.Complete();
    DestroyObjectNow(clip);
}
