#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <atomic>

class Object;

// Progress of a batch of object reads: `done` counts the objects started, `*target` (when set)
// receives done * scale / total, and every callback hears of each object read. The target is
// atomic because the main thread polls it while the loading thread reads.
struct LoadProgress
{
    using ObjectCallback = void (*)(Object* object, void* userData);
    struct Callback
    {
        ObjectCallback function;
        void* userData;
    };

    std::atomic<float>* target = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
    dynamic_array<Callback> callbacks = dynamic_array<Callback>(kMemSerialization);

    void Step()
    {
        done = done + 1.0f < total ? done + 1.0f : total;
        if (target != nullptr)
            target->store(total == 0.0f ? 1.0f : done * scale / total, std::memory_order_relaxed);
    }
    void ObjectRead(Object* object)
    {
        for (const Callback& callback : callbacks)
            callback.function(object, callback.userData);
    }
};
