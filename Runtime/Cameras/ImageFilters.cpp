/*
 * Keeps a camera's two effect lists sorted by component order as effects come and go. Adding picks
 * the list from the filter's opaque flag and finds the slot by component index, while removal
 * searches both lists by behaviour and callback.
 */
#include "Runtime/Cameras/ImageFilters.h"

#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"

#include <algorithm>

namespace
{
// Gives -1 when the behaviour is no component or has no game object, so such a filter sorts ahead
// of those with an index from 0.
int ImageFilterComponentIndex(const ImageFilter& filter)
{
    const auto* component = Object::DynamicCast<Radir::Component>(filter.behaviour);
    const Radir::GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

void RemoveMatchingImageFilters(dynamic_array<ImageFilter>& filters, const ImageFilter& filter)
{
    filters.erase(std::remove_if(filters.begin(), filters.end(),
                      [&](const ImageFilter& entry)
                      { return entry.behaviour == filter.behaviour && entry.callback == filter.callback; }),
        filters.end());
}
} // namespace

ImageFilters::ImageFilters()
    : m_OpaqueFilters(kMemRenderer)
    , m_FinalFilters(kMemRenderer)
{
}

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& filters = filter.opaque ? m_OpaqueFilters : m_FinalFilters;
    // Right after the last filter whose component comes no later on the game object.
    const int index = ImageFilterComponentIndex(filter);
    size_t position = 0;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        // The <= puts a filter of equal index after those already there: index 3 added to 0, 3, 5
        // goes to position 2.
        if (ImageFilterComponentIndex(filters[i]) <= index)
            position = i + 1;
    }
    filters.insert(filters.begin() + std::ptrdiff_t(position), filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    RemoveMatchingImageFilters(m_OpaqueFilters, filter);
    RemoveMatchingImageFilters(m_FinalFilters, filter);
}
