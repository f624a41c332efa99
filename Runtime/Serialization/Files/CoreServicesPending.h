#pragma once

// Stand-ins for core services that the file layer needs before the core library provides them.
// Each mirrors the core service's contract; this header goes away once they land there.

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <semaphore.h>
#include <string_view>

// In a namespace of their own, so they never collide with the core's definitions.
namespace files_pending
{

// Log mode of the file layer's errors: an error raised by the engine itself.
constexpr uint32_t kFileSystemLogError = 0x11;

// 8-byte file time: bits 32-47 of the seconds, a zero word, bits 0-31 of the seconds.
struct FileModificationTime
{
    uint16_t high = 0;
    uint16_t zero = 0;
    uint32_t low = 0;

    void Clear() { high = 0, zero = 0, low = 0; }
    void FromTime(int64_t seconds)
    {
        high = uint16_t(uint64_t(seconds) >> 32);
        zero = 0;
        low = uint32_t(uint64_t(seconds));
    }
};
static_assert(sizeof(FileModificationTime) == 8, "file time record is 8 bytes");

// Reference-counted base: the count starts at 1; the last Release destroys and frees the object.
class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release(MemoryLabel label)
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            this->~ThreadSharedObject();
            FreeLabeled(this, label);
        }
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

protected:
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int> m_RefCount {1};
};

// Counting semaphore, count 0 at creation.
class DispatchSemaphore
{
public:
    DispatchSemaphore() { sem_init(&m_Semaphore, 0, 0); }
    ~DispatchSemaphore() { sem_destroy(&m_Semaphore); }
    DispatchSemaphore(const DispatchSemaphore&) = delete;
    DispatchSemaphore& operator=(const DispatchSemaphore&) = delete;

    void Signal() { sem_post(&m_Semaphore); }
    void Wait()
    {
        while (sem_wait(&m_Semaphore) != 0)
        {
        }
    }
    // Back to count 0; a thread already waiting keeps waiting.
    void Reset()
    {
        while (sem_trywait(&m_Semaphore) == 0)
        {
        }
    }

private:
    sem_t m_Semaphore;
};

// Path helpers: '/' is the only separator.
inline CoreString AppendPathComponent(std::string_view path, std::string_view component)
{
    if (path.empty())
        return CoreString(component);
    if (component.empty())
        return CoreString(path);
    CoreString result(path);
    bool pathSlash = path.back() == '/';
    bool componentSlash = component.front() == '/';
    if (pathSlash && componentSlash)
        component.remove_prefix(1);
    else if (!pathSlash && !componentSlash)
        result += '/';
    result += component;
    return result;
}

inline CoreString AppendPathExtension(std::string_view path, std::string_view extension)
{
    CoreString result(path);
    if (!extension.empty())
    {
        result += '.';
        result += extension;
    }
    return result;
}

inline CoreString RemoveLastPathComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return CoreString();
    size_t end = slash;
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return CoreString("/");
    return CoreString(path.substr(0, end));
}

inline std::string_view SkipPathPrefix(std::string_view path, std::string_view prefix, bool anchored)
{
    std::string_view rest = path;
    if (anchored)
    {
        if (path.starts_with(prefix))
            rest = path.substr(prefix.size());
    }
    else
    {
        size_t found = path.find(prefix);
        if (found != std::string_view::npos)
            rest = path.substr(found + prefix.size());
    }
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    return rest;
}

inline int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        int ca = (*a >= 'A' && *a <= 'Z') ? *a - 'A' + 'a' : (unsigned char)*a;
        int cb = (*b >= 'A' && *b <= 'Z') ? *b - 'A' + 'a' : (unsigned char)*b;
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

inline bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.ends_with(suffix);
}

inline bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix)
{
    if (suffix.size() > text.size())
        return false;
    text.remove_prefix(text.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i)
    {
        char a = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        char b = suffix[i] >= 'A' && suffix[i] <= 'Z' ? char(suffix[i] - 'A' + 'a') : suffix[i];
        if (a != b)
            return false;
    }
    return true;
}

inline CoreString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline CoreString FormatString(const char* format, ...)
{
    char buffer[10240];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return CoreString(buffer);
}
} // namespace files_pending

using namespace files_pending;
