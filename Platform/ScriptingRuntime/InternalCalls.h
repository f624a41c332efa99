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
// Registers a function under a name. A name that is already registered keeps its first function:
// the later registration is refused and reported through the runtime's message handler, naming
// both registrations by `origin` (the registering source file; a string that lives as long as the
// program, or null). Which function a script
// gets must never depend on the order libraries register in. False when refused.
bool Add(const char* name, const void* function, const char* origin = nullptr);
// Puts a function in place of whatever the name had: a test double, or the real function back.
void Replace(const char* name, const void* function);

// While one is alive, Add replaces instead of refusing: for tests that register a library's real
// calls again over their recording doubles.
class ReplacementScope
{
public:
    ReplacementScope();
    ~ReplacementScope();
    ReplacementScope(const ReplacementScope&) = delete;
    ReplacementScope& operator=(const ReplacementScope&) = delete;
};

// The function for a resolution name "Namespace.Class::Method(ParameterTypes)": the whole name
// first, then the part before "("; null when neither is registered.
void* Resolve(const char* resolutionName);
size_t GetCount();

// Counts the changes to registrations already made (Replace, or Add in a replacement scope): a
// cached function resolved before the last change is resolved again.
inline constinit std::atomic<unsigned> s_ChangeCount {0};
} // namespace InternalCalls

// The per-extern-method cache of its native function: written on first use and again after a
// registration changed, read with two plain loads otherwise. Without the change count a slot would
// keep a test double (or the real function a test put back) for the rest of the process.
class InternalCallSlot
{
public:
    constexpr InternalCallSlot() = default;

    // The function, resolved on first use; raises System.MissingMethodException (message: the
    // resolution name) when it is registered under neither form, and again on every later call.
    void* Get(const char* resolutionName)
    {
        const unsigned changes = InternalCalls::s_ChangeCount.load(std::memory_order_acquire);
        if (m_resolvedAt.load(std::memory_order_acquire) == changes + 1)
        {
            if (void* function = m_function.load(std::memory_order_relaxed))
                return function;
        }
        return Resolve(resolutionName, changes);
    }

private:
    void* Resolve(const char* resolutionName, unsigned changes);

    std::atomic<void*> m_function {nullptr};
    // The change count the function was resolved at, plus one (0: never resolved).
    std::atomic<unsigned> m_resolvedAt {0};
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
