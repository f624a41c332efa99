#pragma once

#include <optional>
#include <string>
#include <string_view>

// Keeps the C library's heap returning memory freed at its top and serving large blocks from
// their own mappings, whatever the process frees. Left to itself the library raises both limits
// each time it frees a large mapped block, after which a short peak of small blocks stays
// resident for the rest of the run: a player that runs for hours would keep every such peak.
// Call once at the start of the process, before any thread starts.
void KeepHeapReturnLimitsFixed();

// The C library backs its heap with 2 MiB pages only when the process starts with its tunable
// set. On 4 KiB pages a frame that walks thousands of objects spread over megabytes of heap
// misses the address translation cache on nearly every one of them, on top of the cache misses.
// Starts the program again in the same process, with the tunable added to the environment, and
// returns only when it is not needed or not possible: the tunable is there already (the restarted
// program, or a user's own choice of value), the kernel gives no large pages, the heap is the
// sanitizers' or the process runs under an instrumenting tool. Call first thing in main, with
// main's own argv.
void RestartWithHeapOnLargePages(char** argv);

// Whether the kernel's transparent huge page modes, as its settings file lists them with the one
// in force in brackets ("always [madvise] never"), give a heap that asks for them large pages.
bool KernelGivesLargePages(std::string_view modes);

// The tunables text to start again with, given the environment's (null when unset); none when
// the text names the heap's page setting already.
std::optional<std::string> TunablesWithHeapOnLargePages(const char* tunables);
