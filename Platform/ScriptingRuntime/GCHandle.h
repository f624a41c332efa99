#pragma once

#include <cstdint>

namespace managed
{
struct Object;

// Strong handles that keep an object alive (and in place: the collector never moves objects).
// A handle is 24 bits of slot index plus one and 8 bits of generation, so a freed handle that is
// used again finds nothing instead of the slot's next owner.
//
// The slots live in uncollectable memory, which the collector scans. Lock: one mutex for
// allocation and freeing; reading a target takes none.
namespace GCHandle
{
uint32_t NewPinned(Object* object);
// Null for 0, a freed handle or a handle never made.
Object* GetTarget(uint32_t handle);
// Freeing 0 or a handle already freed does nothing.
void Free(uint32_t handle);
// Handles in use, for tests and statistics.
uint32_t GetLiveCount();
} // namespace GCHandle

} // namespace managed
