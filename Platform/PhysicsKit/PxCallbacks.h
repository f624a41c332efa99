#pragma once

#include <cstddef>
#include <cstdint>

// What the kit calls back into: its error and allocation callbacks, the pair filter of a scene
// and the simulation-event receiver.
namespace physx
{
class PxErrorCallback
{
public:
    virtual ~PxErrorCallback() = default;
    virtual void reportError(int code, const char* message, const char* file, int line) = 0;
};

class PxAllocatorCallback
{
public:
    virtual ~PxAllocatorCallback() = default;
    virtual void* allocate(size_t size, const char* typeName, const char* file, int line) = 0;
    virtual void deallocate(void* pointer) = 0;
};

// The four filter words of a shape.
struct PxFilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
    bool operator==(const PxFilterData& o) const
    {
        return word0 == o.word0 && word1 == o.word1 && word2 == o.word2 && word3 == o.word3;
    }
};

using PxFilterObjectAttributes = uint32_t;
constexpr PxFilterObjectAttributes kPxFilterObjectTrigger = 0x20;

// Answers the filter flags (0: the kit's default treatment) and sets the pair flags.
using PxSimulationFilterShader
    = uint16_t (*)(PxFilterObjectAttributes attributes0, PxFilterData data0, PxFilterObjectAttributes attributes1,
        PxFilterData data1, uint16_t& pairFlags, const void* constantBlock, uint32_t constantBlockSize);

struct PxConstraintInfo;
struct PxContactPairHeader;
struct PxContactPair;
struct PxTriggerPair;
class PxActor;

// Called on the thread that fetches a step's results, inside PxScene::fetchResults.
class PxSimulationEventCallback
{
public:
    virtual ~PxSimulationEventCallback() = default;
    virtual void onConstraintBreak(PxConstraintInfo* /*constraints*/, uint32_t /*count*/) { }
    virtual void onWake(PxActor** /*actors*/, uint32_t /*count*/) { }
    virtual void onSleep(PxActor** /*actors*/, uint32_t /*count*/) { }
    virtual void onContact(const PxContactPairHeader& /*header*/, const PxContactPair* /*pairs*/, uint32_t /*count*/) {
    }
    virtual void onTrigger(PxTriggerPair* /*pairs*/, uint32_t /*count*/) { }
};
} // namespace physx
