#pragma once

#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

template<class Signature> class CallbackArray;

// The lists a thread is firing, innermost first, so that a change made from inside a callback
// does not wait for its own thread.
struct CallbackFiringFrame
{
    const void* list;
    uint32_t copy;
    const CallbackFiringFrame* outer;
};
inline thread_local const CallbackFiringFrame* t_CallbackFiring = nullptr;

// A hook list: up to kMaxCallback plain function pointers, packed in registration order. A
// function registered twice is called twice. Zero-initialised at load time, so static
// initialisers may register.
//
// Any thread may fire a list while another changes it (script code adds and removes log
// handlers while the loading thread logs). The list keeps two copies: a change is written into
// the spare one, once no thread still fires it, and published with one store; firing takes no
// lock, only a count of the threads inside each copy. Unregister returns once no other thread
// runs the old copy, so a removed callback is not called after it returns. Changes are
// serialised among themselves. A callback should not change the list that fires it: it does not
// deadlock, but the firing in progress may then see the change.
template<class... Args> class CallbackArray<void(Args...)>
{
public:
    using Callback = void (*)(Args...);
    static constexpr uint32_t kMaxCallback = 64;

    constexpr CallbackArray() = default;
    CallbackArray(const CallbackArray&) = delete;
    CallbackArray& operator=(const CallbackArray&) = delete;

    void Register(Callback callback)
    {
        std::lock_guard lock(m_ChangeMutex);
        const Entries& current = m_Copies[m_Active.load(std::memory_order_relaxed)];
        if (current.count >= kMaxCallback)
        {
            WriteLogEntry("Callback registration failed. Increase kMaxCallback.", 0, __FILE_NAME__, __LINE__,
                kLogModeError | kLogModeEngineError, 0);
            return;
        }
        Entries& next = BeginChange();
        next.callbacks[next.count++] = callback;
        Publish(false);
    }

    // Removes the first entry equal to the callback; later entries move down, keeping their order.
    void Unregister(Callback callback)
    {
        std::lock_guard lock(m_ChangeMutex);
        const Entries& current = m_Copies[m_Active.load(std::memory_order_relaxed)];
        const uint32_t index = current.Find(callback);
        if (index == current.count)
            return;
        Entries& next = BeginChange();
        for (uint32_t j = index + 1; j < next.count; ++j)
            next.callbacks[j - 1] = next.callbacks[j];
        next.callbacks[--next.count] = nullptr;
        Publish(true);
    }

    void Invoke(Args... args) const
    {
        const uint32_t copy = Enter();
        const CallbackFiringFrame frame {this, copy, t_CallbackFiring};
        t_CallbackFiring = &frame;
        const Entries& entries = m_Copies[copy];
        for (uint32_t i = 0; i < entries.count; ++i)
            entries.callbacks[i](args...);
        t_CallbackFiring = frame.outer;
        m_Firing[copy].fetch_sub(1, std::memory_order_release);
    }

    // The queries read the published copy; on another thread than the one changing the list
    // they answer for a moment that may already be over.
    bool IsRegistered(Callback callback) const
    {
        const Entries& entries = Published();
        return entries.Find(callback) != entries.count;
    }
    uint32_t GetCount() const { return Published().count; }
    bool IsEmpty() const { return GetCount() == 0; }
    Callback operator[](uint32_t index) const { return Published().callbacks[index]; }

private:
    struct Entries
    {
        Callback callbacks[kMaxCallback] = {};
        uint32_t count = 0;

        uint32_t Find(Callback callback) const
        {
            uint32_t i = 0;
            while (i < count && callbacks[i] != callback)
                ++i;
            return i;
        }
    };

    const Entries& Published() const { return m_Copies[m_Active.load(std::memory_order_acquire)]; }

    // Counts this thread into the published copy. A change may publish the other copy between
    // the load and the count: then the count is taken back and the new copy tried, so no thread
    // reads a copy once a change has begun writing it.
    uint32_t Enter() const
    {
        for (;;)
        {
            const uint32_t copy = m_Active.load(std::memory_order_seq_cst);
            m_Firing[copy].fetch_add(1, std::memory_order_seq_cst);
            if (m_Active.load(std::memory_order_seq_cst) == copy)
                return copy;
            m_Firing[copy].fetch_sub(1, std::memory_order_release);
        }
    }

    // Waits until the only threads inside the copy are this thread's own firings of it.
    void WaitUntilUnused(uint32_t copy) const
    {
        uint32_t own = 0;
        for (const CallbackFiringFrame* frame = t_CallbackFiring; frame != nullptr; frame = frame->outer)
            own += frame->list == this && frame->copy == copy;
        while (m_Firing[copy].load(std::memory_order_seq_cst) > own)
            std::this_thread::yield();
    }

    // The spare copy, once unused, filled with the published entries.
    Entries& BeginChange()
    {
        const uint32_t active = m_Active.load(std::memory_order_relaxed);
        WaitUntilUnused(active ^ 1);
        m_Copies[active ^ 1] = m_Copies[active];
        return m_Copies[active ^ 1];
    }

    void Publish(bool waitForOldCopy)
    {
        const uint32_t old = m_Active.load(std::memory_order_relaxed);
        m_Active.store(old ^ 1, std::memory_order_seq_cst);
        if (waitForOldCopy)
            WaitUntilUnused(old);
    }

    Entries m_Copies[2] = {};
    std::atomic<uint32_t> m_Active {0};
    mutable std::atomic<uint32_t> m_Firing[2] = {};
    std::mutex m_ChangeMutex;
};
