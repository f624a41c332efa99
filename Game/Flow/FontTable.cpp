/*
 * Finds a language's font by scanning a table asset's entries in order, and registers the table's
 * class.
 */
#include "Game/Flow/FontTable.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
RadirEngine::Font* FontTable::FontFor(int32_t language) const
{
    if (entries == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < entries->GetLength(); ++i)
    {
        const FontEntry* entry = entries->Data()[i];
        // Empty slots are skipped. A match without a font ends the search with null.
        if (entry != nullptr && entry->language == language)
            return entry->font;
    }
    return nullptr;
}

RADIR_MANAGED_CLASS(FontTable, RadirEngine::ScriptableObject, kGameNamespace, "FontTable")
{
    RADIR_FIELD(entries);
    RADIR_METHOD(get_Entries);
    RADIR_METHOD(FontFor);
}
} // namespace Game
