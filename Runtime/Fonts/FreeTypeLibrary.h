#pragma once

// The text module's FreeType library, created on the engine allocator by the Font class's
// initialisation and released by its clean-up. Main thread only; nothing here is locked.
#include <cstdint>

struct FT_LibraryRec_;
struct FT_MemoryRec_;
struct FT_Bitmap_;

namespace TextRenderingPrivate
{
// The library's own entry of that name collides with FreeType's symbol: the engine's initialiser
// takes the memory record by value and keeps a copy on the engine heap. 0 or a FreeType error.
int InitFreeTypeOnEngineMemory(FT_LibraryRec_** library, FT_MemoryRec_ memory);
// Releases the library and its memory record; a null library does nothing. Always 0.
int DoneFreeTypeOnEngineMemory(FT_LibraryRec_* library);

// The memory record whose allocations go through the engine under the font label.
FT_MemoryRec_ GetEngineFreeTypeMemory();

// Null until InitializeFreeType ran, and after a failed creation.
FT_LibraryRec_* GetFreeTypeLibrary();
bool IsFreeTypeInitialized();
// Counts library shut-downs: faces opened under an earlier count went with their library.
uint32_t GetFreeTypeGeneration();
// Creates the library on the memory record ("Could not initialize FreeType" when that fails) and
// marks FreeType initialised either way; ShutdownFreeType releases it and the conversion bitmap.
void InitializeFreeType(FT_MemoryRec_ memory);
void ShutdownFreeType();

// The one 8-bit bitmap glyphs of other pixel formats are converted into; created on first use.
FT_Bitmap_* GetConversionBitmap();
bool HasConversionBitmap();
} // namespace TextRenderingPrivate
