// Reading a 1 MB controller constant and a 1 MB muscle clip from a native stream, beside a
// memcpy of the same bytes (the floor of any reader), with the chain blocks each loaded blob took.
#include "Runtime/AnimationCore/Fuzz/CompiledAnimationFuzzInput.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
using animrt::memory::Allocator;

// Allocates the pointer array first and then one record for each pointer, setting every pointer in
// its final place because it is self-relative. The first record is returned, so count must be at
// least 1.
template<class T> T* NewRecords(BlobArray<OffsetPtr<T>>& array, Allocator& allocator, uint32_t count)
{
    OffsetPtr<T>* pointers = blob::NewElements<OffsetPtr<T>>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        pointers[i].Set(blob::NewRecord<T>(allocator));
    array.Set(pointers, count);
    return pointers[0].Get();
}

// Gives every element the same value; callers that need different ones change them afterwards.
template<class T> void NewPlain(BlobArray<T>& array, Allocator& allocator, uint32_t count, T value)
{
    T* elements = blob::NewElements<T>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        elements[i] = value;
    array.Set(elements, count);
}

// States with four conditional transitions and a three-node one-dimensional blend each, until
// the stream passes 1 MB.
void BuildLargeController(CompiledControllerOwner& owner, uint32_t stateCount)
{
    Allocator& allocator = owner.allocator;
    owner.constant = CreateEmptyControllerConstant(owner.allocator);
    NewRecords(owner.constant->m_LayerArray, allocator, 1);
    StateMachineConstant* machine = NewRecords(owner.constant->m_StateMachineArray, allocator, 1);
    // One motion set matches the single entry that each state's blend tree index array gets below.
    machine->m_MotionSetCount = 1;
    NewRecords(machine->m_StateConstantArray, allocator, stateCount);
    for (uint32_t s = 0; s < stateCount; ++s)
    {
        StateConstant& state = *machine->m_StateConstantArray[s];
        NewRecords(state.m_TransitionConstantArray, allocator, 4);
        for (const OffsetPtr<TransitionConstant>& transition : state.m_TransitionConstantArray)
        {
            // The states form a ring, so every destination exists: with 1800 states, state 0 leads
            // to 1 and state 1799 back to 0.
            transition->m_DestinationState = (s + 1) % stateCount;
            NewRecords(transition->m_ConditionConstantArray, allocator, 2);
        }
        NewPlain(state.m_BlendTreeConstantIndexArray, allocator, 1, 0);
        BlendTreeConstant* tree = NewRecords(state.m_BlendTreeConstantArray, allocator, 1);
        BlendTreeNodeConstant* root = NewRecords(tree->m_NodeArray, allocator, 3);
        BlobArray<uint32_t>& children = root->m_ChildIndices;
        // Both children are first set to node 1, then the second is changed to node 2, so the root
        // refers to the two leaves behind it.
        NewPlain(children, allocator, 2, 1u);
        children[1] = 2;
        root->m_Blend1dData.Set(blob::NewRecord<Blend1dDataConstant>(allocator));
        // Both thresholds are equal, which does no harm because the tree is only written and read
        // here, never evaluated.
        NewPlain(root->m_Blend1dData->m_ChildThresholdArray, allocator, 2, 0.5f);
        tree->m_NodeArray[1]->m_ClipID = 0;
        tree->m_NodeArray[2]->m_ClipID = 1;
    }
}

void BuildLargeMuscleClip(CompiledMuscleClipOwner& owner, uint32_t sampleCount)
{
    owner.muscleClip = CreateDefaultMuscleClip(owner.allocator);
    Clip& clip = *owner.muscleClip->m_Clip;
    // Streamed and dense data get half the samples each. For 1 << 18 samples that is 131072
    // elements of 4 bytes, or 512 KiB per array and 1 MiB together; the 64 constants add only 256
    // bytes.
    NewPlain(clip.m_StreamedClip.data, owner.allocator, sampleCount / 2, 7u);
    NewPlain(clip.m_DenseClip.m_SampleArray, owner.allocator, sampleCount / 2, 0.25f);
    NewPlain(clip.m_ConstantClip.data, owner.allocator, 64, 1.0f);
}

// The stream with the blob size that one load measured stored in front (plus the last padding).
template<class Owner> std::vector<uint8_t> SizedStream(std::vector<uint8_t> bytes)
{
    Owner measure;
    // A throwaway load shows how much blob memory the reader really takes, which the size of the
    // stream does not tell.
    ReadCompiledOwner<StreamReadTransfer>(measure, bytes.data(), bytes.size(), 1u << 20);
    uint32_t size = 0;
    // Adds up the usable size of all blocks in the chain, since the load may have needed more than
    // one.
    for (auto* block = measure.allocator.GetHead(); block != nullptr; block = block->next)
        size += uint32_t(block->usableSize);
    size += 16;
    // Overwrites the first four bytes of the stream, so it must be at least that long. The vector
    // was passed by value, and the caller's bytes stay unchanged.
    std::memcpy(bytes.data(), &size, 4);
    return bytes;
}

const std::vector<uint8_t>& ControllerStream()
{
    // Built once on the first call and then shared by the read and the memcpy benchmark, so both
    // handle identical bytes. The benchmarks fetch it before their timed loop starts.
    static const std::vector<uint8_t> bytes = []
    {
        CompiledControllerOwner owner;
        BuildLargeController(owner, 1800);
        return SizedStream<CompiledControllerOwner>(WriteCompiledOwner(owner));
    }();
    return bytes;
}

const std::vector<uint8_t>& MuscleClipStream()
{
    static const std::vector<uint8_t> bytes = []
    {
        CompiledMuscleClipOwner owner;
        // The sample count is chosen for about 1 MiB of array data; BuildLargeMuscleClip splits it
        // between two arrays.
        BuildLargeMuscleClip(owner, 1u << 18);
        return SizedStream<CompiledMuscleClipOwner>(WriteCompiledOwner(owner));
    }();
    return bytes;
}

// Each iteration uses a new owner, so the time includes allocating and releasing the blob as well
// as reading it.
template<class Owner> void ReadBlob(benchmark::State& state, const std::vector<uint8_t>& bytes)
{
    size_t blocks = 0;
    for (auto _ : state)
    {
        Owner owner;
        ReadCompiledOwner<StreamReadTransfer>(owner, bytes.data(), bytes.size(), 1u << 20);
        // Holds the count of the last iteration; every iteration loads the same bytes.
        blocks = owner.allocator.CountBlocks();
        // Makes the result count as used, so that the load is not optimised away.
        benchmark::DoNotOptimize(owner.allocator.GetCursor());
    }
    // Throughput is based on the stream size, as in CopyBytes, which makes the two rates directly
    // comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["blocks"] = double(blocks);
    state.counters["bytes"] = double(bytes.size());
}

void CopyBytes(benchmark::State& state, const std::vector<uint8_t>& bytes)
{
    // The target is allocated once outside the loop, so the measured time is the copy alone.
    std::vector<uint8_t> target(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.data());
        // Forces the copied bytes to count as written to memory; without it the compiler could
        // drop repeated copies.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_ReadControllerConstant(benchmark::State& state)
{
    ReadBlob<CompiledControllerOwner>(state, ControllerStream());
}
BENCHMARK(BM_ReadControllerConstant)->Unit(benchmark::kMicrosecond);

void BM_MemcpyControllerBytes(benchmark::State& state)
{
    // Gives the lower bound for BM_ReadControllerConstant.
    CopyBytes(state, ControllerStream());
}
BENCHMARK(BM_MemcpyControllerBytes)->Unit(benchmark::kMicrosecond);

void BM_ReadMuscleClip(benchmark::State& state)
{
    ReadBlob<CompiledMuscleClipOwner>(state, MuscleClipStream());
}
BENCHMARK(BM_ReadMuscleClip)->Unit(benchmark::kMicrosecond);

void BM_MemcpyMuscleClipBytes(benchmark::State& state)
{
    // The matching lower bound for BM_ReadMuscleClip, over the same cached stream.
    CopyBytes(state, MuscleClipStream());
}
BENCHMARK(BM_MemcpyMuscleClipBytes)->Unit(benchmark::kMicrosecond);
} // namespace
