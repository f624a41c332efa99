/*
 * Indexes the texts packed in kCommonStringBuffer by hash, so that an equal text from elsewhere
 * can be exchanged for the buffer's own pointer. A registered pair of functions creates and
 * destroys the single table. Entries point into the buffer and copy no text.
 */
#include "Runtime/CoreServices/Strings/CommonStringTable.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <cstring>
#include <new>

namespace
{
CommonStringHashTable* gCommonStringTable = nullptr;

void CreateCommonStringTable(void*)
{
    void* memory
        = AllocateForNew(sizeof(CommonStringHashTable), kMemString, alignof(CommonStringHashTable), __FILE__, __LINE__);
    gCommonStringTable = new (memory) CommonStringHashTable();
}

void DestroyCommonStringTable(void*)
{
    if (gCommonStringTable == nullptr)
        return;
    // Placement new built the object in labeled memory, so the destructor runs by hand before the
    // memory is freed under the same label.
    gCommonStringTable->~CommonStringHashTable();
    FreeLabeled(gCommonStringTable, kMemString);
    gCommonStringTable = nullptr;
}

StartupShutdownRegistration gCommonStringTableRegistration(&CreateCommonStringTable, &DestroyCommonStringTable, 0);
} // namespace

// The ELF hash: h = h * 16 + c, with the top nibble folded into bits 4-7 and cleared.
uint32_t CommonStringHashTable::Hash(const char* text)
{
    uint32_t h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    {
        // h is below 2^28 at the start of each round, so the shift loses no bits. "ab" gives 97,
        // then 97 * 16 + 98 = 1650.
        h = (h << 4) + *p;
        const uint32_t top = h & 0xF0000000u;
        if (top != 0)
            h ^= top >> 24;
        h &= ~top;
    }
    return h;
}

CommonStringHashTable::CommonStringHashTable()
{
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket.set_memory_label(kMemString);
    // Texts lie back to back, so stepping over a NUL reaches the next one; what starts at
    // kCommonStringEmptyOffset is not indexed.
    for (const char* p = kCommonStringBuffer.data(); p < kCommonStringBuffer.data() + kCommonStringEmptyOffset;
         p += strlen(p) + 1)
    {
        const uint32_t hash = Hash(p);
        m_Buckets[hash % kBucketCount].push_back(Entry {hash, p});
    }
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket.shrink_to_fit();
}

const char* CommonStringHashTable::Find(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    if (IsCommonString(text))
        return text;
    const uint32_t hash = Hash(text);
    for (const Entry& entry : m_Buckets[hash % kBucketCount])
    {
        // Different texts can share a hash, so strcmp decides; comparing hashes first skips most
        // of those calls.
        if (entry.hash == hash && strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}

CommonStringHashTable* GetCommonStringTable()
{
    return gCommonStringTable;
}

const char* FindCommonString(const CommonStringHashTable* table, const char* text)
{
    // Checked before the table, so these pointers resolve even while the table is null.
    if (text != nullptr && IsCommonString(text))
        return text;
    return table != nullptr ? table->Find(text) : nullptr;
}
