#pragma once

#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <cstdint>

template<class Signature> class CallbackArray;

// A hook list: up to kMaxCallback plain function pointers, packed in registration order. A
// function registered twice is called twice. Registration happens on the main thread; listeners
// must not register or unregister on a list while it fires. Zero-initialised at load time, so
// static initialisers may register.
template<class... Args> class CallbackArray<void(Args...)>
{
public:
    using Callback = void (*)(Args...);
    static constexpr uint32_t kMaxCallback = 64;

    constexpr CallbackArray() = default;

    void Register(Callback callback)
    {
        if (m_Count >= kMaxCallback)
        {
            WriteLogEntry("Callback registration failed. Increase kMaxCallback.", 0, __FILE_NAME__, __LINE__,
                kLogModeError | kLogModeEngineError, 0);
            return;
        }
        m_Callbacks[m_Count++] = callback;
    }

    // Removes the first entry equal to the callback; later entries move down, keeping their order.
    void Unregister(Callback callback)
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Callbacks[i] != callback)
                continue;
            for (uint32_t j = i + 1; j < m_Count; ++j)
                m_Callbacks[j - 1] = m_Callbacks[j];
            m_Callbacks[--m_Count] = nullptr;
            return;
        }
    }

    void Invoke(Args... args) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
            m_Callbacks[i](args...);
    }

    bool IsRegistered(Callback callback) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Callbacks[i] == callback)
                return true;
        }
        return false;
    }
    uint32_t GetCount() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }
    Callback operator[](uint32_t index) const { return m_Callbacks[index]; }

private:
    Callback m_Callbacks[kMaxCallback] = {};
    uint32_t m_Count = 0;
};
