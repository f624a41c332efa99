#include "Platform/System/ProcessHeap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string_view>
#include <unistd.h>

namespace
{
// The C library's own starting values; setting them explicitly is what stops them sliding.
constexpr int kMappedBlockBytes = 128 * 1024;
constexpr int kTopReturnBytes = 128 * 1024;

constexpr std::string_view kHeapPagesTunable = "glibc.malloc.hugetlb";
// Transparent huge pages, asked for by the library on the regions it maps for the heap.
constexpr std::string_view kHeapPagesValue = "1";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif

// The kernel's modes for transparent huge pages, the one in force in brackets.
constexpr const char* kLargePageModesFile = "/sys/kernel/mm/transparent_hugepage/enabled";

// Cheaper than the restart it saves where the kernel would give the heap no large pages anyway.
std::string LargePageModes()
{
    std::string text(64, '\0');
    std::FILE* file = std::fopen(kLargePageModesFile, "r");
    if (file == nullptr)
        return {};
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return text;
}

// An instrumenting tool preloads its own library; a new program image would run outside it.
bool UnderInstrumentingTool()
{
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::strstr(preload, "vgpreload") != nullptr;
}
} // namespace

void KeepHeapReturnLimitsFixed()
{
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kTopReturnBytes);
}

std::optional<std::string> TunablesWithHeapOnLargePages(const char* tunables)
{
    const std::string_view current = tunables != nullptr ? tunables : "";
    // The text is "name=value" entries joined by ':'.
    for (size_t start = 0; start <= current.size();)
    {
        size_t end = current.find(':', start);
        if (end == std::string_view::npos)
            end = current.size();
        const std::string_view entry = current.substr(start, end - start);
        if (entry.substr(0, entry.find('=')) == kHeapPagesTunable)
            return std::nullopt;
        start = end + 1;
    }
    std::string result(current);
    if (!result.empty())
        result += ':';
    result.append(kHeapPagesTunable).append("=").append(kHeapPagesValue);
    return result;
}

bool KernelGivesLargePages(std::string_view modes)
{
    return modes.find("[always]") != std::string_view::npos || modes.find("[madvise]") != std::string_view::npos;
}

void RestartWithHeapOnLargePages(char** argv)
{
    if (kSanitizedHeap || argv == nullptr || argv[0] == nullptr || UnderInstrumentingTool())
        return;
    // The restarted program stops at its tunables, before the kernel's file is read again.
    const std::optional<std::string> tunables = TunablesWithHeapOnLargePages(std::getenv("GLIBC_TUNABLES"));
    if (!tunables || !KernelGivesLargePages(LargePageModes()) || setenv("GLIBC_TUNABLES", tunables->c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Not started again: the program goes on as it is, on small pages.
}
