#pragma once

#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"

#include <cstdint>
#include <functional>
#include <map>

using DelayedCallback = void (*)(Object* target, void* userData);
using DelayedCallCleanup = void (*)(void* userData);
using DelayedCallPredicate = bool (*)(void* userData, void* predicateData);

// Mode bits of a delayed call: which passes may fire it and which clock its fire time uses.
enum DelayedCallMode : int
{
    kRunFixedFrameRate = 1, // mask-1 passes; fixed-step clock
    kRunDynamicFrameRate = 2, // mask-2 passes; frame clock
    kRunStartupFrame = 4, // the first pass of a frame
    kWaitForNextFrame = 8, // not before the next frame, re-armed at each repetition
    kEndOfFrame = 32,
    kRunOnClearAll = 0x40, // still runs at clean-up when its target exists
};

struct DelayedCall
{
    double fireTime;
    int32_t frameGate; // -1, or the first frame count at which the call may fire
    float repeatRate;
    bool repeats;
    void* userData;
    DelayedCallback callback;
    DelayedCallCleanup cleanup;
    InstanceID target;
    int32_t mode;
    int32_t passStamp; // the pass counter when the call was queued
};

// Where the delayed calls read time. The time manager sits above the object model and installs
// its clocks at start-up; without a source every clock reads 0 and the frame count is 0.
struct DelayedCallTimeSource
{
    double (*fixedTime)();
    double (*frameTime)();
    // The fixed-step time inside the fixed-step loop, the frame time otherwise.
    double (*timeInEffect)();
    int (*frameCount)();
};
void SetDelayedCallTimeSource(const DelayedCallTimeSource* source);

// Callbacks to run later on behalf of an object: first calls of scripts, invokes, coroutine
// continuations, download polling, delayed destruction. The player loop runs the manager several
// times per frame with a mask selecting which calls may fire.
//
// The queue is a multimap by fire time, so calls of equal time keep their scheduling order. A
// pass remembers the entry it visits next; removing that entry from anywhere (a callback that
// cancels, a destroyed target) first moves the remembered position on, so callbacks may schedule
// and cancel freely.
//
// Threads: main thread only, no locks.
class DelayedCallManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(DelayedCallManager, GlobalGameManager, 98)

public:
    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    // Frees the records without running anything; CleanupBeforeDestroy has run the calls due.
    ~DelayedCallManager() override;

    void CleanupBeforeDestroy() override;

    virtual void Update(int mask);

    DelayedCall* Schedule(DelayedCallback callback, InstanceID target, void* userData, DelayedCallCleanup cleanup,
        int mode, float delay, float repeatRate);
    void CancelDelayedCalls(InstanceID target, DelayedCallback callback, DelayedCallPredicate predicate = nullptr,
        void* predicateData = nullptr);
    void CancelDelayedCallsOfEitherKind(InstanceID target, DelayedCallback callbackA, DelayedCallback callbackB);
    bool HasDelayedCall(InstanceID target, DelayedCallback callback, DelayedCallPredicate predicate = nullptr,
        void* predicateData = nullptr) const;
    // Runs the calls marked kRunOnClearAll whose targets exist, then empties the queue, releasing
    // every record's user data.
    void ClearAll();

    size_t GetQueuedCallCount() const { return m_Queue.size(); }

private:
    using Queue = std::multimap<double, DelayedCall, std::less<double>,
        LabelledAllocator<std::pair<const double, DelayedCall>, kMemManager>>;

    template<class Match> void CancelMatching(Match match);
    void Erase(Queue::iterator position);

    Queue m_Queue;
    Queue::iterator m_Next;
    int32_t m_PassCounter = 0;
};

DelayedCallManager* GetDelayedCallManager();

DelayedCall* ScheduleDelayedCall(DelayedCallback callback, InstanceID target, void* userData,
    DelayedCallCleanup cleanup, int mode, float delay, float repeatRate);

// Destroys the object after the delay through the checked immediate destruction; the call
// survives the manager's clean-up.
void DestroyObjectDelayed(Object* object, float delay);
void DelayedDestroyCallback(Object* target, void* userData);
