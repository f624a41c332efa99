#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"

// Puts all kit memory on the Physics label, 16-byte aligned. Thread safe (the memory manager is).
class NovodexAllocator : public physx::PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char* typeName, const char* file, int line) override
    {
        return Allocate(size, typeName, file, line);
    }
    void deallocate(void* pointer) override { Deallocate(pointer); }
    void* Allocate(size_t size, const char* typeName, const char* file, int line);
    void Deallocate(void* pointer);
};
