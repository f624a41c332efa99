#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Method.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace managed
{
class Class;
class Image;

// The compiled-in contents of one assembly image: its file name and its classes.
struct ImageDefinition
{
    const char* name;
    const DescriptorGetter* classes;
    size_t classCount;
};

template<class T> const ClassDescriptor& DescriptorOf();

// Lists the classes of an image; referencing them here is also what keeps their registrations
// linked into the binary.
template<class... Classes> ImageDefinition MakeImageDefinition(const char* name)
{
    static constexpr DescriptorGetter getters[] = {&DescriptorOf<Classes>...};
    return ImageDefinition {name, getters, sizeof...(Classes)};
}

// All compiled-in metadata: images, classes made from descriptors, array classes.
//
// Lock: one recursive mutex guards creation; a class is published (descriptor's `cached`) only
// once complete, after which it is read without locks.
class Registry
{
public:
    // The class of a descriptor, made and completed on first use.
    static Class* ClassFor(const ClassDescriptor& descriptor)
    {
        Class* klass = descriptor.cached.load(std::memory_order_acquire);
        return klass != nullptr ? klass : GetOrCreate(descriptor);
    }
    static Class* GetOrCreate(const ClassDescriptor& descriptor);
    // The array class of an element class and rank (rank 1 is the one-dimensional array).
    static Class* GetArrayClass(Class* elementClass, int rank);

    // Registers a compiled image (once per name; a second registration returns the first).
    static Image* RegisterImage(const ImageDefinition& definition);
    static Image* FindImage(const char* name);
    static std::vector<Image*> GetImages();
    static Image* GetCorlib();

    // The registered method whose invoker is this one (how typed virtual calls find their method).
    static const Method* FindMethodByInvoker(Invoker invoker);

    // Registration mistakes (an override without a base method, a class in two images ...);
    // start-up fails while there are any.
    static std::vector<std::string> GetErrors();
    static void ReportError(std::string message);

    // Every class made so far, in creation order.
    static void ForEachClass(const std::function<void(Class*)>& visit);

private:
    static void CompletePending();
};

} // namespace managed
