/*
 * Holds one process-wide array of font names, allocated empty and filled by the first getter call
 * that finds it empty. Later calls return a reference to the same array, which stays valid until
 * DestroyFallbackFontLists deletes it.
 */
#include "Runtime/Fonts/FallbackFonts.h"

#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/SystemFontHooks.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"

namespace TextRenderingPrivate
{
namespace
{
dynamic_array<CoreString>* gFallbackFontNames = nullptr;

const char* const kEngineFallbackFontNames[] = {"Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei",
    "Gulim", "Malgun Gothic", "MS Gothic", "Nirmala UI"};
} // namespace

void CreateFallbackFontLists()
{
    if (gFallbackFontNames == nullptr)
        gFallbackFontNames = new dynamic_array<CoreString>(kMemFont);
}

void DestroyFallbackFontLists()
{
    delete gFallbackFontNames;
    gFallbackFontNames = nullptr;
}

const dynamic_array<CoreString>& GetFallbackFontNames()
{
    // Allocates again after a destroy, so the dereference below never meets null.
    CreateFallbackFontLists();
    dynamic_array<CoreString>& names = *gFallbackFontNames;
    if (!names.empty())
        return names;
    for (const char* name : kEngineFallbackFontNames)
        names.emplace_back(name);
    if (const auto hostNames = GetSystemFontHooks().getPlatformFallbackFontNames)
    {
        // The host's array ends at a null pointer.
        for (const char* const* name = hostNames(); name != nullptr && *name != nullptr; ++name)
            names.emplace_back(*name);
    }
    // Added even without a host hook.
    names.emplace_back("LastResort");
    return names;
}

Font* GetBuiltinDefaultFont()
{
    return GetBuiltinResourceManager().GetResource<Font>("Arial.ttf");
}
} // namespace TextRenderingPrivate
