#pragma once

#include <atomic>
#include <cstddef>

namespace managed
{
// The table of internal calls: native functions that extern methods of script classes call,
// known by "Namespace.Class::Method" ("Namespace.Outer/Inner::Method" for nested classes).
//
// Lock: a mutex guards the table; lookups happen once per extern method, so they are rare.
namespace InternalCalls
{
// Registers a function; a name registered again keeps the later function.
void Add(const char* name, const void* function);
// The function for a resolution name "Namespace.Class::Method(ParameterTypes)": the whole name
// first, then the part before "("; null when neither is registered.
void* Resolve(const char* resolutionName);
size_t GetCount();
} // namespace InternalCalls

// The per-extern-method cache of its native function: written once on first use, read with a
// plain load afterwards.
class InternalCallSlot
{
public:
    constexpr InternalCallSlot() = default;

    // The function, resolved on first use; raises System.MissingMethodException (message: the
    // resolution name) when it is registered under neither form, and again on every later call.
    void* Get(const char* resolutionName)
    {
        void* function = m_function.load(std::memory_order_relaxed);
        return function != nullptr ? function : Resolve(resolutionName);
    }

private:
    void* Resolve(const char* resolutionName);

    std::atomic<void*> m_function {nullptr};
};

} // namespace managed

// The native function of an extern method, typed, with its own cache slot:
//
//     float AudioSource::get_volume()
//     {
//         return RADIR_INTERNAL_CALL(float (*)(AudioSource*), "RadirEngine.AudioSource::get_volume()")(this);
//     }
#define RADIR_INTERNAL_CALL(FunctionType, ResolutionName)                                                              \
    (                                                                                                                  \
        []() -> FunctionType                                                                                           \
        {                                                                                                              \
            static constinit ::managed::InternalCallSlot slot;                                                         \
            return reinterpret_cast<FunctionType>(slot.Get(ResolutionName));                                           \
        }())
