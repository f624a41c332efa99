#pragma once

#include "Game/Flow/FontEntry.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "ScriptApi/Assets/ScriptableObject.h"

namespace Game
{
// The font of each language.
struct FontTable : RadirEngine::ScriptableObject
{
    managed::ArrayOf<FontEntry*>* entries;

    managed::ArrayOf<FontEntry*>* get_Entries() const { return entries; }
    // The font of the first entry of the language, or null.
    RadirEngine::Font* FontFor(int32_t language) const;
};
RADIR_MANAGED_TYPE(FontTable);
} // namespace Game
