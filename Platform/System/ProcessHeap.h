#pragma once

// Keeps the C library's heap returning memory freed at its top and serving large blocks from
// their own mappings, whatever the process frees. Left to itself the library raises both limits
// each time it frees a large mapped block, after which a short peak of small blocks stays
// resident for the rest of the run: a player that runs for hours would keep every such peak.
// Call once at the start of the process, before any thread starts.
void KeepHeapReturnLimitsFixed();
