/*
 * Owns the module's FreeType library and conversion bitmap, and sends FreeType's allocations to
 * the engine heap. InitializeFreeType makes the library and ShutdownFreeType releases the bitmap,
 * the library and its memory record in that order. Each shut-down also raises the generation
 * number, by which fonts notice that their cached faces are gone.
 */
#include "Runtime/Fonts/FreeTypeLibrary.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

namespace TextRenderingPrivate
{
namespace
{
FT_Library gFreeTypeLibrary = nullptr;
bool gFreeTypeInitialized = false;
uint32_t gFreeTypeGeneration = 0;
FT_Bitmap gConversionBitmap;
bool gHasConversionBitmap = false;

// The memory record of each library made here: FreeType keeps its own copy out of reach.
struct LibraryMemory
{
    FT_Library library;
    FT_Memory memory;
};
// This bounds the libraries alive at once: with all 8 slots taken, a ninth is undone and reported
// as out of memory.
constexpr int kMaxLibraries = 8;
LibraryMemory gLibraryMemory[kMaxLibraries] = {};

void* FreeTypeAllocate(FT_Memory, long size)
{
    return MallocLabeled(size_t(size), 16, kMemFont, 0, __FILE__, __LINE__);
}

void FreeTypeFree(FT_Memory, void* block)
{
    FreeLabeled(block, kMemFont);
}

// FreeType passes the current size too; the engine heap knows it.
void* FreeTypeReallocate(FT_Memory, long, long newSize, void* block)
{
    return ReallocLabeled(block, size_t(newSize), 16, kMemFont, 0, __FILE__, __LINE__);
}
} // namespace

int InitFreeTypeOnEngineMemory(FT_Library* library, FT_MemoryRec_ memory)
{
    *library = nullptr;
    // FreeType keeps the pointer for the library's whole life, so the record cannot be the
    // by-value parameter, which ends with this call.
    auto* record = static_cast<FT_Memory>(MallocLabeled(sizeof(FT_MemoryRec_), 16, kMemFont, 0, __FILE__, __LINE__));
    if (record == nullptr)
    {
        RADIR_LOG_ERROR("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Unimplemented_Feature;
    }
    *record = memory;
    const FT_Error error = FT_New_Library(record, library);
    if (error != 0)
    {
        FreeLabeled(record, kMemFont);
        *library = nullptr;
        return error;
    }
    // FT_New_Library gives a library without modules; until these are added it can neither open
    // fonts nor render.
    FT_Add_Default_Modules(*library);
    for (LibraryMemory& slot : gLibraryMemory)
    {
        if (slot.library == nullptr)
        {
            slot = LibraryMemory {*library, record};
            return 0;
        }
    }
    // The library goes first because it frees its own memory through the record.
    // DoneFreeTypeOnEngineMemory keeps the same order.
    FT_Done_Library(*library);
    FreeLabeled(record, kMemFont);
    *library = nullptr;
    return FT_Err_Out_Of_Memory;
}

int DoneFreeTypeOnEngineMemory(FT_Library library)
{
    if (library == nullptr)
        return 0;
    FT_Done_Library(library);
    for (LibraryMemory& slot : gLibraryMemory)
    {
        if (slot.library == library)
        {
            FreeLabeled(slot.memory, kMemFont);
            slot = LibraryMemory {};
        }
    }
    return 0;
}

FT_MemoryRec_ GetEngineFreeTypeMemory()
{
    FT_MemoryRec_ memory;
    memory.user = nullptr;
    memory.alloc = &FreeTypeAllocate;
    memory.free = &FreeTypeFree;
    memory.realloc = &FreeTypeReallocate;
    return memory;
}

FT_Library GetFreeTypeLibrary()
{
    return gFreeTypeLibrary;
}

bool IsFreeTypeInitialized()
{
    return gFreeTypeInitialized;
}

uint32_t GetFreeTypeGeneration()
{
    return gFreeTypeGeneration;
}

void InitializeFreeType(FT_MemoryRec_ memory)
{
    if (InitFreeTypeOnEngineMemory(&gFreeTypeLibrary, memory) != 0)
        RADIR_LOG_ERROR("Could not initialize FreeType");
    // Set after a failure too, so ShutdownFreeType then runs with a null library, which the
    // release function accepts.
    gFreeTypeInitialized = true;
}

void ShutdownFreeType()
{
    if (gHasConversionBitmap)
    {
        // The bitmap's buffer is freed through the library's memory functions, so this must
        // precede the library's release.
        FT_Bitmap_Done(gFreeTypeLibrary, &gConversionBitmap);
        gHasConversionBitmap = false;
    }
    if (gFreeTypeInitialized)
    {
        DoneFreeTypeOnEngineMemory(gFreeTypeLibrary);
        gFreeTypeLibrary = nullptr;
        gFreeTypeInitialized = false;
        ++gFreeTypeGeneration;
    }
}

FT_Bitmap* GetConversionBitmap()
{
    if (!gHasConversionBitmap)
    {
        // This only clears the fields; the buffer is allocated by the first conversion and reused
        // by later ones.
        FT_Bitmap_Init(&gConversionBitmap);
        gHasConversionBitmap = true;
    }
    return &gConversionBitmap;
}

bool HasConversionBitmap()
{
    return gHasConversionBitmap;
}
} // namespace TextRenderingPrivate
