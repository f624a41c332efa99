#pragma once

#include "Runtime/AnimationCore/Constants/ControllerConstantField.h"
#include "Runtime/AnimationCore/Evaluation/ClipSampling.h"
#include "Runtime/AnimationCore/MuscleClip/MuscleClipField.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The controller's two constant fields, as the controller asset holds them.
struct CompiledControllerOwner
{
    animrt::memory::ChainedAllocator allocator;
    uint32_t controllerSize = 0;
    ControllerConstant* constant = nullptr;
    const char* assetName = "Compiled Controller";

    static const char* GetTypeString() { return "AnimatorController"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferControllerConstantFields(transfer, controllerSize, constant, allocator, assetName);
    }
};

// The clip's two muscle-clip fields, as the clip asset holds them.
struct CompiledMuscleClipOwner
{
    animrt::memory::ChainedAllocator allocator;
    uint32_t muscleClipSize = 0;
    ClipMuscleConstant* muscleClip = nullptr;

    static const char* GetTypeString() { return "AnimationClip"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferMuscleClipFields(transfer, muscleClipSize, muscleClip, allocator);
    }
};

template<class Kind, class Owner> void ReadCompiledOwner(Owner& owner, const uint8_t* data, size_t size, size_t blockSize)
{
    std::vector<uint8_t*> blocks;
    std::vector<std::vector<uint8_t>> storage;
    for (size_t at = 0; at < size; at += blockSize)
    {
        storage.emplace_back(data + at, data + std::min(size, at + blockSize));
        blocks.push_back(storage.back().data());
    }
    if (blocks.empty())
        blocks.push_back(nullptr);
    MemoryCacherReadBlocks reader(blocks.data(), uint32_t(size), blockSize);
    Kind transfer(0);
    transfer.SetReader(reader, 0, size);
    owner.Transfer(transfer);
    transfer.End();
}

// What a loaded blob must bear: being written again. Returns the stream.
template<class Owner> std::vector<uint8_t> WriteCompiledOwner(Owner& owner)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    owner.Transfer(transfer);
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

// A loaded clip must also be sampled without a fault: forward, at the same time, past its end and
// back. (A clip of very many curves would only measure the allocator.)
inline void SampleCompiledClip(const Clip& clip)
{
    if (uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.data.count > (1u << 16))
        return;
    animrt::memory::ChainedAllocator scratch;
    ClipMemory* memory = CreateClipMemory(clip, GetClipCurveCount(clip), scratch);
    ClipOutput* output = CreateClipOutput(clip, scratch);
    for (float time : {0.0f, 0.5f, 0.5f, 1e30f, -1.0f})
        EvaluateClip(clip, time, *memory, *output);
}

// One input of the compiled-animation fuzz target, shared by the libFuzzer entry and the tests:
// the first byte picks the reader (bit 0 the byte-swapped kind, bit 1 the muscle clip instead of
// the controller constant) and the block size; the rest is the stream of the owner's two fields.
inline void RunCompiledAnimationInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t selector = data[0];
    const size_t blockSize = size_t(16) << (selector >> 4 & 7);
    ++data;
    --size;
    if ((selector & 2) == 0)
    {
        CompiledControllerOwner owner;
        if (selector & 1)
            ReadCompiledOwner<SwappedStreamReadTransfer>(owner, data, size, blockSize);
        else
            ReadCompiledOwner<StreamReadTransfer>(owner, data, size, blockSize);
        WriteCompiledOwner(owner);
    }
    else
    {
        CompiledMuscleClipOwner owner;
        if (selector & 1)
            ReadCompiledOwner<SwappedStreamReadTransfer>(owner, data, size, blockSize);
        else
            ReadCompiledOwner<StreamReadTransfer>(owner, data, size, blockSize);
        WriteCompiledOwner(owner);
        SampleCompiledClip(*owner.muscleClip->m_Clip);
    }
}
