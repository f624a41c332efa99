/*
 * Describes one small class to the runtime and starts the runtime on it, using a metadata file
 * written to a temporary folder. The image is registered before that file is written, and the file
 * is written before the start.
 */
#include "Platform/ScriptingRuntime/Benchmarks/BenchmarkRuntime.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace RuntimeBenchmarks
{
[[gnu::noinline]] void Counter::Empty()
{
    // The empty asm counts as a side effect, so calls to this otherwise empty body are not
    // optimised away.
    asm volatile("");
}

[[gnu::noinline]] int32_t Counter::Increment(int32_t by)
{
    value += by;
    return value;
}

[[gnu::noinline]] void Counter::EmptyStatic()
{
    asm volatile("");
}

RADIR_MANAGED_CLASS(Counter, managed::Object, "Benchmarks", "Counter")
{
    RADIR_FIELD(value);
    RADIR_FIELD(other);
    RADIR_METHOD(Empty);
    RADIR_METHOD(Increment);
    RADIR_METHOD(EmptyStatic);
}

static const managed::ImageDefinition kImage = managed::MakeImageDefinition<Counter>("Benchmarks.dll");

void EnsureStarted()
{
    if (managed::Runtime::IsStarted())
        return;
    managed::Registry::RegisterImage(kImage);
    // Static so that the captureless exit handler can use it. It is built before the handler is
    // registered, and so is destroyed only after the handler has run.
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "radir-runtime-benchmarks";
    std::filesystem::create_directories(folder / managed::MetadataFile::kFolderName);
    // A run leaves nothing behind.
    std::atexit([] { std::filesystem::remove_all(folder); });
    std::string error;
    std::string path = (folder / managed::MetadataFile::kFolderName / managed::MetadataFile::kFileName).string();
    if (!managed::MetadataFile::Write(path, &error))
    {
        // std::exit still runs the exit handler, so a failed start removes the folder too.
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    managed::Runtime::SetFolders(folder.c_str(), folder.c_str());
    if (!managed::Runtime::Start("RI2ZIZ Root Domain"))
        std::exit(1);
}
} // namespace RuntimeBenchmarks
