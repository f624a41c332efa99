#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <string_view>

namespace RadirEngine
{
struct GUIStyle;

// A skin's styles by name, keys compared ordinally ignoring case. Open addressing over managed
// arrays, so the collector sees every key and style and a lookup allocates nothing; values keep
// the order they were first entered in.
struct GUIStyleTable : managed::Object
{
    managed::ArrayOf<managed::String*>* m_Keys;
    managed::ArrayOf<GUIStyle*>* m_Values;
    managed::ArrayOf<int32_t>* m_Slots; // 1-based entry index, 0 for an empty slot
    int32_t m_Count;

    // Room for `capacity` distinct names.
    static GUIStyleTable* New(int32_t capacity);
    // Replaces the style of a name that compares equal ignoring case, keeping the first key.
    void Set(managed::String* name, GUIStyle* style);
    GUIStyle* Find(std::u16string_view name) const;
    int32_t get_Count() const { return m_Count; }
    GUIStyle* ValueAt(int32_t index) const { return m_Values->Data()[index]; }

    static uint32_t HashIgnoringCase(std::u16string_view text);
    static bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

private:
    int32_t SlotOf(std::u16string_view name, uint32_t hash) const;
};
RADIR_MANAGED_TYPE(GUIStyleTable);
} // namespace RadirEngine
