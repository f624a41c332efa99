/*
 * Maps style names to styles in a hash table of fixed capacity that ignores letter case. Keys and
 * values sit in parallel arrays in order of entry, and m_Slots points into them. Set and Find both
 * hash the folded name and let SlotOf probe for it. Nothing here grows the table or removes an
 * entry, so the capacity given to New is final.
 */
#include "ScriptApi/ImmediateGUI/GUIStyleTable.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"

#include <cwctype>

namespace RadirEngine
{
namespace
{
char16_t FoldCase(char16_t c)
{
    // ASCII is folded without a library call: 'a' (0x61) less 0x20 gives 'A' (0x41), and other
    // ASCII characters come back as they are.
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    // Folds one UTF-16 unit at a time by the current C locale, so the locale must stay the same
    // between Set and Find.
    return char16_t(std::towupper(wint_t(c)));
}
} // namespace

GUIStyleTable* GUIStyleTable::New(int32_t capacity)
{
    auto* table = static_cast<GUIStyleTable*>(managed::Heap::AllocateObject(managed::ClassOf<GUIStyleTable>()));
    if (table == nullptr)
        managed::RaiseOutOfMemory();
    // The slot count is a power of two, at least 8 and at least twice the capacity: for 10 names
    // it goes 8, 16, 32. At least half the slots thus stay empty, which SlotOf depends on.
    int32_t slots = 8;
    while (slots < capacity * 2)
        slots *= 2;
    table->m_Keys = managed::ArrayOf<managed::String*>::New(capacity);
    table->m_Values = managed::ArrayOf<GUIStyle*>::New(capacity);
    table->m_Slots = managed::ArrayOf<int32_t>::New(slots);
    table->m_Count = 0;
    return table;
}

uint32_t GUIStyleTable::HashIgnoringCase(std::u16string_view text)
{
    // This is FNV-1a, taken per UTF-16 unit and not per byte. It hashes folded characters, so
    // names that EqualIgnoringCase accepts get equal hashes; the multiplication wraps as unsigned
    // arithmetic.
    uint32_t hash = 2166136261u;
    for (char16_t c : text)
        hash = (hash ^ FoldCase(c)) * 16777619u;
    return hash;
}

bool GUIStyleTable::EqualIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

// The slot holding the name, else the empty slot where it would go.
int32_t GUIStyleTable::SlotOf(std::u16string_view name, uint32_t hash) const
{
    const int32_t* slots = m_Slots->Data();
    // Works as a modulo only because the length is a power of two: with 32 slots the mask is 31,
    // and probing on from slot 31 wraps to 0.
    const uint32_t mask = m_Slots->GetLength() - 1;
    // The loop has no bound of its own. It ends at a match or an empty slot, and the spare slots
    // from New guarantee an empty one.
    for (uint32_t slot = hash & mask;; slot = (slot + 1) & mask)
    {
        const int32_t entry = slots[slot];
        if (entry == 0 || EqualIgnoringCase(m_Keys->Data()[entry - 1]->View(), name))
            return int32_t(slot);
    }
}

void GUIStyleTable::Set(managed::String* name, GUIStyle* style)
{
    if (name == nullptr)
        managed::RaiseArgumentNull("key");
    const int32_t slot = SlotOf(name->View(), HashIgnoringCase(name->View()));
    int32_t& entry = m_Slots->Data()[slot];
    if (entry != 0)
    {
        m_Values->Data()[entry - 1] = style;
        return;
    }
    // Checked only after the replace path, so a full table still accepts a new style for a name it
    // already holds.
    if (m_Count >= int32_t(m_Keys->GetLength()))
        managed::RaiseInvalidOperation("The style table is full");
    m_Keys->Data()[m_Count] = name;
    m_Values->Data()[m_Count] = style;
    // Stores the count after the increment, which makes the index one-based: the entry at array
    // index 0 is recorded as 1, leaving 0 to mean empty.
    entry = ++m_Count;
}

GUIStyle* GUIStyleTable::Find(std::u16string_view name) const
{
    const int32_t entry = m_Slots->Data()[SlotOf(name, HashIgnoringCase(name))];
    return entry != 0 ? m_Values->Data()[entry - 1] : nullptr;
}

RADIR_MANAGED_CLASS(GUIStyleTable, managed::Object, "RadirEngine", "GUIStyleTable")
{
    builder.Sealed();
    RADIR_FIELD(m_Keys).Private();
    RADIR_FIELD(m_Values).Private();
    RADIR_FIELD(m_Slots).Private();
    RADIR_FIELD(m_Count).Private();
    RADIR_METHOD(get_Count);
}
} // namespace RadirEngine
