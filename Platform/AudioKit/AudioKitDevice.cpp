/*
 * Holds the pretend device's settings, the injected refusals and the call record as shared state
 * behind one lock. EnterCall is where the test features take effect: it records the call, then
 * looks for a refusal to answer. Two atomic flags let it return without locking while neither
 * feature is in use.
 */
#include "Platform/AudioKit/AudioKitDevice.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace AudioKit
{
namespace
{
struct InjectedFailure
{
    std::string operation;
    int result;
    int count;
};

// Guards everything below; taken briefly by every kit call, from any thread.
std::mutex gDeviceLock;
DeviceProfile gDeviceProfile;
std::vector<InjectedFailure> gInjectedFailures;
std::vector<std::string> gRecordedCalls;
std::atomic<bool> gRecording {false};
std::atomic<bool> gAnyFailure {false};
// Counted per thread, so internal work on one thread does not hide a host call on another. A count
// rather than a flag lets scopes nest.
thread_local int gInternalCallDepth = 0;
} // namespace

InternalCallScope::InternalCallScope()
{
    ++gInternalCallDepth;
}

InternalCallScope::~InternalCallScope()
{
    --gInternalCallDepth;
}

void SetDeviceProfile(const DeviceProfile& profile)
{
    std::lock_guard<std::mutex> lock(gDeviceLock);
    gDeviceProfile = profile;
}

DeviceProfile GetDeviceProfile()
{
    std::lock_guard<std::mutex> lock(gDeviceLock);
    return gDeviceProfile;
}

void FailCalls(const char* operation, int result, int count)
{
    std::lock_guard<std::mutex> lock(gDeviceLock);
    gInjectedFailures.push_back({operation, result, count});
    gAnyFailure = true;
}

void ClearFailedCalls()
{
    std::lock_guard<std::mutex> lock(gDeviceLock);
    gInjectedFailures.clear();
    gAnyFailure = false;
}

void SetCallRecording(bool on)
{
    gRecording = on;
}

std::vector<std::string> GetRecordedCalls()
{
    std::lock_guard<std::mutex> lock(gDeviceLock);
    return gRecordedCalls;
}

void ClearRecordedCalls()
{
    std::lock_guard<std::mutex> lock(gDeviceLock);
    gRecordedCalls.clear();
}

int EnterCall(const char* operation, const char* detail)
{
    // The mixer's own calls come here too: the common case takes no lock.
    if (gInternalCallDepth != 0
        || (!gRecording.load(std::memory_order_relaxed) && !gAnyFailure.load(std::memory_order_relaxed)))
        return 0;
    std::lock_guard<std::mutex> lock(gDeviceLock);
    // Recorded before refusals are looked up, so refused calls appear in the record too.
    if (gRecording)
        gRecordedCalls.push_back(detail != nullptr ? std::string(operation) + " " + detail : std::string(operation));
    // The oldest matching entry answers. Several entries for one operation are therefore used up
    // in the order they were added.
    for (size_t i = 0; i < gInjectedFailures.size(); ++i)
    {
        InjectedFailure& failure = gInjectedFailures[i];
        if (failure.operation != operation)
            continue;
        // Copied out first, because erasing the entry invalidates the reference.
        const int result = failure.result;
        // A count of 2 drops to 1, then to 0 and the entry goes. Counts of zero or less are not
        // decremented and last until ClearFailedCalls.
        if (failure.count > 0 && --failure.count == 0)
            gInjectedFailures.erase(gInjectedFailures.begin() + static_cast<std::ptrdiff_t>(i));
        return result;
    }
    return 0;
}
} // namespace AudioKit
