#pragma once

#include <mpg123.h>

#include <mutex>

namespace AudioKit
{
// One libmpg123 decoder, deleted with the holder; null when the library could not make one.
class MPEGHandle
{
public:
    MPEGHandle()
    {
        // mpg123_init is process-wide; older libraries need it once before any handle.
        static std::once_flag initialized;
        std::call_once(initialized, [] { mpg123_init(); });
        m_Handle = mpg123_new(nullptr, nullptr);
    }
    ~MPEGHandle()
    {
        if (m_Handle != nullptr)
            mpg123_delete(m_Handle);
    }
    MPEGHandle(const MPEGHandle&) = delete;
    MPEGHandle& operator=(const MPEGHandle&) = delete;
    mpg123_handle* Get() const { return m_Handle; }

private:
    mpg123_handle* m_Handle;
};
} // namespace AudioKit
