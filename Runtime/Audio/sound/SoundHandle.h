#pragma once

#include "Runtime/Audio/sound/AudioWeakPtr.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/ObjectModel/ListNode.h"

#include <cstdint>

class Object;
class SoundChannel;
class SoundChannelInstance;
namespace AudioKit
{
class Sound;
}

// Where a sound's data lies: a range of a file.
struct SoundResource
{
    CoreString source;
    uint64_t offset = 0;
    uint64_t size = 0;
};

enum SoundHandleFlags : uint32_t
{
    kSoundHandleShared = 0x1, // another request for the same resource, subsound and mode gets this instance
    kSoundHandleOneChannel = 0x2, // a second channel opens a further instance of the resource
};

// A weak pointer to a sound instance: empty once the instance is gone. Dropping the last handle
// to a loaded (or failed) instance disposes it. Main thread only.
class SoundHandle
{
public:
    class Instance;
    enum LoadState : int32_t
    {
        kUnloaded = 0,
        kOpeningBank = 1,
        kOpeningSubsound = 2,
        kLoaded = 3,
        kFailed = 4,
    };

    SoundHandle() = default;
    explicit SoundHandle(Instance* instance);
    SoundHandle(const SoundHandle& other);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();

    Instance* operator->() const;
    Instance* GetInstance() const { return m_Ptr.Get(); }
    bool IsNull() const { return m_Ptr.Get() == nullptr; }
    void Release();
    // Empty for an empty handle or a failed sound.
    SoundChannel CreateChannel(bool paused);
    int GetLoadState() const;

private:
    AudioWeakPtr<Instance> m_Ptr;
};

// One opened kit sound. Lives in exactly one of the sound manager's lists (loading, live,
// disposed) and is destroyed from the disposed list once it is loaded or failed.
class SoundHandle::Instance
{
public:
    Instance(uint32_t mode, Object* clip, int32_t state);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    int GetLoadState() const { return state; }
    float GetLengthMS() const;
    float GetFrequency() const;
    void UpdateLoadState();
    // Makes the bank's subsound (or the bank itself) the sound that is played.
    void TakeSubsound();
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    void ReleaseIfNotReferenced();
    // Stops every channel, empties every handle, leaves the sibling ring and goes to the disposed
    // list.
    void Dispose();
    void StopChannels();
    // Starts a pending channel on the loaded sound; false leaves it pending.
    bool StartPendingChannel(SoundChannelInstance& channel);

    ListNode<Instance> listNode {this};
    ListNode<Instance> deferredNode {this}; // loaded, with channels the kit could not start yet
    SoundUserData userData {};
    int32_t subsoundIndex = -1;
    List<SoundChannelInstance> channels;
    List<SoundChannelInstance> pendingChannels;
    AudioKit::Sound* bank = nullptr;
    AudioKit::Sound* sound = nullptr;
    int32_t state;
    uint32_t mode;
    Object* clip;
    uint32_t flags = 0;
    SoundResource resource;
    Instance* siblingPrevious = this;
    Instance* siblingNext = this;
    bool disposed = false;
    AudioWeakPtr<Instance>::SharedData* sharedData;

    void JoinSiblingRing(Instance& other);
    void LeaveSiblingRing();
};

using SoundHandleAPI = SoundHandle::Instance;
