#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/MonoBehaviourModuleHooks.h"

// A camera's registered image effects: the script components with "OnRenderImage" on its game
// object, in two lists (effects that run on the opaque image, and the final chain), each in the
// order of the components on the game object. Components register while enabled; the chain
// itself is run by the render loop.
//
// Threads: main thread.
class ImageFilters
{
public:
    ImageFilters();

    void AddImageFilter(const ImageFilter& filter);
    // Removes every filter of that behaviour with that callback, from both lists.
    void RemoveImageFilter(const ImageFilter& filter);

    bool HasFilters() const { return !m_OpaqueFilters.empty() || !m_FinalFilters.empty(); }
    const dynamic_array<ImageFilter>& GetOpaqueFilters() const { return m_OpaqueFilters; }
    const dynamic_array<ImageFilter>& GetFinalFilters() const { return m_FinalFilters; }

private:
    dynamic_array<ImageFilter> m_OpaqueFilters;
    dynamic_array<ImageFilter> m_FinalFilters;
};
