#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Assets/ScriptableObject.h"

namespace Game
{
// A list of texts: the key list, or one language's texts in the order of the keys.
struct StringTable : RadirEngine::ScriptableObject
{
    managed::ArrayOf<managed::String*>* entries;

    managed::ArrayOf<managed::String*>* get_Entries() const { return entries; }
    void set_Entries(managed::ArrayOf<managed::String*>* value) { entries = value; }
};
RADIR_MANAGED_TYPE(StringTable);
} // namespace Game
