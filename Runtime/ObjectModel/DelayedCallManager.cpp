/*
 * Queues callbacks by fire time and runs the due ones when Update gets a mask that shares a bit
 * with the call's mode. Time comes from an installed source; without one every clock reads 0, so a
 * call with a positive delay stays queued. The user data goes with the record: its cleanup runs
 * after the last firing, on cancelling, in ClearAll, or at once when there is no manager. Pass and
 * removals share m_Next, which Erase moves on when the record it points to goes away.
 */
#include "Runtime/ObjectModel/DelayedCallManager.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"

#include <algorithm>
#include <iterator>

RADIR_IMPLEMENT_OBJECT_CLASS(DelayedCallManager)

namespace
{
const DelayedCallTimeSource* gTimeSource = nullptr;

double FixedTime()
{
    return gTimeSource != nullptr ? gTimeSource->fixedTime() : 0.0;
}

double FrameTime()
{
    return gTimeSource != nullptr ? gTimeSource->frameTime() : 0.0;
}

double TimeInEffect()
{
    return gTimeSource != nullptr ? gTimeSource->timeInEffect() : 0.0;
}

int FrameCount()
{
    return gTimeSource != nullptr ? gTimeSource->frameCount() : 0;
}

// Picks the clock that a delay counts from. A call that may fire in both kinds of pass takes the
// earlier clock: with fixed time 10.00 and frame time 10.02, a delay of 2 gives 12.00.
double BaseTime(int mode)
{
    const bool fixed = (mode & kRunFixedFrameRate) != 0;
    const bool dynamic = (mode & kRunDynamicFrameRate) != 0;
    if (fixed && dynamic)
        return std::min(FixedTime(), FrameTime());
    if (fixed)
        return FixedTime();
    if (dynamic)
        return FrameTime();
    return TimeInEffect();
}
} // namespace

void SetDelayedCallTimeSource(const DelayedCallTimeSource* source)
{
    gTimeSource = source;
}

// Outside a pass m_Next is the end position, which matches no record, so Erase then has nothing to
// move.
DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Next(m_Queue.end())
{
}

DelayedCallManager::~DelayedCallManager() = default;

void DelayedCallManager::CleanupBeforeDestroy()
{
    // Runs before the base clean-up, while the manager is still in working order for callbacks
    // that schedule or cancel.
    ClearAll();
    Super::CleanupBeforeDestroy();
}

// The returned pointer is valid until the record leaves the queue. For a repeating call that is
// the first firing, since each repetition is a new record.
DelayedCall* DelayedCallManager::Schedule(DelayedCallback callback, InstanceID target, void* userData,
    DelayedCallCleanup cleanup, int mode, float delay, float repeatRate)
{
    DelayedCall call;
    call.fireTime = BaseTime(mode) + double(delay);
    call.frameGate = (mode & kWaitForNextFrame) ? FrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeats = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.target = target;
    call.mode = mode;
    // Keeps a call scheduled by a callback out of the pass that is running, even with a delay of
    // 0; the next pass raises the counter and may fire it.
    call.passStamp = m_PassCounter;
    // Equal keys go after the existing ones.
    return &m_Queue.emplace(call.fireTime, call)->second;
}

void DelayedCallManager::Erase(Queue::iterator position)
{
    if (position == m_Next)
        ++m_Next;
    m_Queue.erase(position);
}

void DelayedCallManager::Update(int mask)
{
    const double now = TimeInEffect();
    const int frame = FrameCount();
    ++m_PassCounter;

    // A callback may run a nested pass; the outer one keeps its own position.
    const Queue::iterator outerNext = m_Next;
    Queue::iterator it = m_Queue.begin();
    // The queue is sorted by fire time, so the first record later than now ends the pass.
    while (it != m_Queue.end() && it->first <= now)
    {
        m_Next = std::next(it);
        const DelayedCall& queued = it->second;
        // A record that is skipped stays queued. With kWaitForNextFrame, a call scheduled in frame
        // 10 has gate 11 and is passed over by every remaining pass of frame 10.
        if ((queued.mode & mask) == 0 || queued.passStamp == m_PassCounter || frame < queued.frameGate)
        {
            it = m_Next;
            continue;
        }

        // Copied because the record is erased before the callback runs, and `queued` refers into
        // it.
        const DelayedCall call = queued;
        Object* target = Object::IDToPointer(call.target);
        if (target != nullptr && call.repeats)
        {
            DelayedCall next = call;
            // Counted from the planned time, not from now, so lateness does not add up: a call due
            // at 2.0 with rate 0.5 that runs at 2.1 is next due at 2.5.
            next.fireTime += double(call.repeatRate);
            if (call.mode & kWaitForNextFrame)
                next.frameGate = frame + 1;
            // Queued before the callback runs, so that the callback can find and cancel its own
            // repetition. The cleanup is not called here, because the new record carries the same
            // user data.
            m_Queue.emplace(next.fireTime, next);
            Erase(it);
            call.callback(target, call.userData);
        }
        else
        {
            // Last firing, or the target is gone. In the second case a repeating call ends here
            // too: the callback is left out and only the cleanup runs.
            Erase(it);
            if (target != nullptr)
                call.callback(target, call.userData);
            if (call.cleanup != nullptr)
                call.cleanup(call.userData);
        }
        it = m_Next;
    }
    m_Next = outerNext;
}

template<class Match> void DelayedCallManager::CancelMatching(Match match)
{
    for (Queue::iterator it = m_Queue.begin(); it != m_Queue.end();)
    {
        if (!match(it->second))
        {
            ++it;
            continue;
        }
        const DelayedCall call = it->second;
        const Queue::iterator next = std::next(it);
        Erase(it);
        // The cleanup may cancel further calls; restart from a position that still exists.
        if (call.cleanup != nullptr)
        {
            const double resumeTime = call.fireTime;
            call.cleanup(call.userData);
            // `next` may have been erased by the cleanup, so the position is looked up by time.
            // Records before resumeTime were already checked; those of equal time are tested
            // again.
            it = m_Queue.lower_bound(resumeTime);
            continue;
        }
        it = next;
    }
}

void DelayedCallManager::CancelDelayedCalls(
    InstanceID target, DelayedCallback callback, DelayedCallPredicate predicate, void* predicateData)
{
    CancelMatching(
        [&](const DelayedCall& call)
        {
            return call.target == target && call.callback == callback
                && (predicate == nullptr || predicate(call.userData, predicateData));
        });
}

void DelayedCallManager::CancelDelayedCallsOfEitherKind(
    InstanceID target, DelayedCallback callbackA, DelayedCallback callbackB)
{
    CancelMatching([&](const DelayedCall& call)
        { return call.target == target && (call.callback == callbackA || call.callback == callbackB); });
}

bool DelayedCallManager::HasDelayedCall(
    InstanceID target, DelayedCallback callback, DelayedCallPredicate predicate, void* predicateData) const
{
    for (const auto& [time, call] : m_Queue)
    {
        if (call.target == target && call.callback == callback
            && (predicate == nullptr || predicate(call.userData, predicateData)))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    // Callbacks run here may schedule or cancel: they see an empty queue, which is emptied too.
    Queue pending;
    pending.swap(m_Queue);
    // After the swap the old position may belong to `pending`; the end of the emptied queue also
    // stops a pass that called ClearAll from a callback.
    m_Next = m_Queue.end();
    for (auto& [time, call] : pending)
    {
        if (call.mode & kRunOnClearAll)
        {
            if (Object* target = Object::IDToPointer(call.target))
                call.callback(target, call.userData);
        }
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
    pending.clear();
    // Calls scheduled during the clean-up are not run, whatever their mode; they only release
    // their user data. The loop repeats because a cleanup may schedule again.
    while (!m_Queue.empty())
    {
        const DelayedCall call = m_Queue.begin()->second;
        m_Queue.erase(m_Queue.begin());
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
    m_Next = m_Queue.end();
}

DelayedCallManager* GetDelayedCallManager()
{
    return static_cast<DelayedCallManager*>(GetGameManager(kDelayedCallManagerSlot));
}

DelayedCall* ScheduleDelayedCall(DelayedCallback callback, InstanceID target, void* userData,
    DelayedCallCleanup cleanup, int mode, float delay, float repeatRate)
{
    DelayedCallManager* manager = GetDelayedCallManager();
    if (manager == nullptr)
    {
        // No manager to hold it: the user data is released at once rather than leaked.
        if (cleanup != nullptr)
            cleanup(userData);
        return nullptr;
    }
    return manager->Schedule(callback, target, userData, cleanup, mode, delay, repeatRate);
}

void DelayedDestroyCallback(Object* target, void* /*userData*/)
{
    DestroyObjectWithChecks(target, false);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    const InstanceID target = object != nullptr ? object->GetInstanceID() : 0;
    // Both frame-rate bits let whichever kind of pass comes first after the fire time destroy the
    // object.
    ScheduleDelayedCall(&DelayedDestroyCallback, target, nullptr, nullptr,
        kRunFixedFrameRate | kRunDynamicFrameRate | kRunOnClearAll, delay, 0.0f);
}
