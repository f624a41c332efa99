/*
 * Replaces the C allocation functions with versions that add one to a shared counter before
 * handing the request to glibc, and starts the engine with 2D physics once per process. Benchmarks
 * start the engine, let their scene settle, then read the counter before and after the timed loop
 * and use the difference.
 */
#include "Runtime/Physics2D/Benchmarks/Physics2DBenchmarkSupport.h"

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Player/Tests/TimeManagerTestStart.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <atomic>
#include <cstdlib>

// Every heap allocation of the process is counted (glibc's own functions do the work). Sanitizer
// builds keep their own allocator and count nothing.
namespace
{
// Any thread may allocate, so the counter is atomic; only the total matters, so relaxed order is
// enough. Its constant initialiser makes it ready before start-up code of other files allocates.
std::atomic<long> gPhysics2DBenchAllocations {0};
} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// The replacements must call these entry points, since calling malloc from within malloc would
// recurse without end.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* pointer, size_t size);
extern "C" void* __libc_memalign(size_t alignment, size_t size);

extern "C" void* malloc(size_t size) noexcept
{
    gPhysics2DBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) noexcept
{
    gPhysics2DBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

// Each call counts once, even if the block does not move. Frees are not counted, so the total
// never falls.
extern "C" void* realloc(void* pointer, size_t size) noexcept
{
    gPhysics2DBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

extern "C" void* memalign(size_t alignment, size_t size) noexcept
{
    gPhysics2DBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    gPhysics2DBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

// Failure is reported through the return value, and the caller's pointer is then null.
extern "C" int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    gPhysics2DBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12;
}
#endif

long GetPhysics2DBenchAllocations()
{
    return gPhysics2DBenchAllocations.load(std::memory_order_relaxed);
}

void StartPhysics2DEngine()
{
    // Every benchmark calls this, and the benchmark library may run a benchmark function several
    // times, so later calls must do nothing.
    static bool started = false;
    if (started)
        return;
    started = true;
    RunStartupCallbacks();
    CreateFileSystem();
    RegisterPhysics2D();
    StartObjectModelForTests({.modules = ObjectModelTestStart::Modules::kPlayerModuleStart, .componentRules = false});
    InstallTimeManagerForTests();
    // The class is registered above before an object of it is created here. The settings get their
    // defaults and their slot before OnAfterLoad, so a lookup of the slot during that call finds
    // them.
    Object* settings = Object::CreateByClassID(Physics2DSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    settings->Reset();
    SetGameManager(kPhysics2DSettingsSlot, static_cast<GameManager*>(settings));
    settings->OnAfterLoad(kAwakeDefault);
}
