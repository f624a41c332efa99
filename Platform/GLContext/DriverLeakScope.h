#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define RADIR_DRIVER_LEAK_SCOPE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RADIR_DRIVER_LEAK_SCOPE 1
#endif
#endif

#if defined(RADIR_DRIVER_LEAK_SCOPE)
#include <sanitizer/lsan_interface.h>
#endif

// Mesa keeps objects it allocates while it opens a display, makes a context, compiles the shader
// variants of a draw and terminates, and unloads its driver at eglTerminate: by the time the leak
// checker runs it can neither walk nor name those frames, so no suppression can match them. What
// this thread allocates while a scope lives is not leak-checked; every other thread, and this one
// before and after, still is. Leak-checking builds only.
class DriverLeakScope
{
public:
#if defined(RADIR_DRIVER_LEAK_SCOPE)
    DriverLeakScope() { __lsan_disable(); }
    ~DriverLeakScope() { __lsan_enable(); }
#else
    DriverLeakScope() { }
#endif
    DriverLeakScope(const DriverLeakScope&) = delete;
    DriverLeakScope& operator=(const DriverLeakScope&) = delete;
};
