#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"

#include <cstdint>

namespace physx
{
constexpr uint32_t kPxKitVersion = 0x03030100;

// The kit's root: its allocator and its error callback. Reports whose code is outside the error
// mask never reach the callback.
class PxFoundation
{
public:
    PxFoundation(PxAllocatorCallback& allocator, PxErrorCallback& errors)
        : m_Allocator(allocator)
        , m_Errors(errors)
    {
    }
    void setErrorLevel(int mask) { m_ErrorMask = mask; }
    int getErrorLevel() const { return m_ErrorMask; }
    void reportError(int code, const char* message, const char* file, int line);
    PxAllocatorCallback& getAllocator() const { return m_Allocator; }
    void release();

    void* allocate(size_t size) { return m_Allocator.allocate(size, "kit", __FILE__, __LINE__); }
    void deallocate(void* pointer) { m_Allocator.deallocate(pointer); }
    template<class T, class... Args> T* create(Args&&... args);
    template<class T> void destroy(T* object);

private:
    PxAllocatorCallback& m_Allocator;
    PxErrorCallback& m_Errors;
    int m_ErrorMask = -1;
};

// Null for another kit version, or while the stand-in is told to fail.
PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errors);
PxFoundation* PxGetFoundation();

// Stand-in only: makes the next creations of the foundation or the SDK fail, for start-up tests.
struct PxStandInFailures
{
    bool foundation = false;
    bool sdk = false;
    bool extensions = false;
};
PxStandInFailures& PxGetStandInFailures();
} // namespace physx

#include <new>
#include <utility>

template<class T, class... Args> T* physx::PxFoundation::create(Args&&... args)
{
    void* memory = allocate(sizeof(T));
    return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template<class T> void physx::PxFoundation::destroy(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    deallocate(object);
}
