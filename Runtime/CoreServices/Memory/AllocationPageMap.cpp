/*
 * Keeps a sparse bit tree over the address space: the upper 32 address bits pick a root, three
 * index levels lead to a leaf, and one bit in the leaf stands for the address. SetOnPath builds
 * missing nodes on the way down, ClearOnPath frees emptied ones on the way up, and PruneEmptyPath
 * undoes a build that ran out of memory. TestOnPath only reads. The child counts decide when a
 * node is freed, so they must match the non-null children whenever a set or clear finishes.
 */
#include "Runtime/CoreServices/Memory/AllocationPageMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
using Leaf = AllocationPageMap::Leaf;

// Spans 256 KiB, with 8 KiB under each leaf.
struct Level3
{
    Leaf* children[32];
    size_t count;
};

// Spans 32 MiB, with 256 KiB under each child.
struct Level2
{
    Level3* children[128];
    size_t count;
};
static_assert(sizeof(Level2) == 1032 && sizeof(Level3) == 264);

// The callers cast the result back to uint32_t, so keys with the top bit set still sort as
// unsigned.
constexpr int RegionKey(uintptr_t address)
{
    return static_cast<int>(address >> 32);
}
// Address 0x123456780 has region key 1 and the indices 17, 81 and 11 on levels 1, 2 and 3.
constexpr unsigned Level1Index(uintptr_t address)
{
    return (address >> 25) & 127;
}
constexpr unsigned Level2Index(uintptr_t address)
{
    return (address >> 18) & 127;
}
constexpr unsigned Level3Index(uintptr_t address)
{
    return (address >> 13) & 31;
}
// The overflow regions are sorted by key.
template<typename Region> Region* LowerBoundByKey(Region* begin, Region* end, uint32_t key)
{
    return std::lower_bound(begin, end, key, [](const Region& region, uint32_t k) { return region.key < k; });
}

template<typename Node> Node* NewNode(size_t& nodeBytes)
{
    // calloc supplies what a new node needs: null children or clear bits, and a count of 0.
    void* memory = calloc(1, sizeof(Node));
    if (memory != nullptr)
        nodeBytes += sizeof(Node);
    return static_cast<Node*>(memory);
}

// node must not be null, as its size is subtracted regardless. The caller also has to clear the
// slot that pointed to it.
template<typename Node> void FreeNode(Node* node, size_t& nodeBytes)
{
    free(node);
    nodeBytes -= sizeof(Node);
}
} // namespace

struct AllocationPageMap::Level1
{
    Level2* children[128];
    size_t count;
};
static_assert(sizeof(AllocationPageMap::Level1) == 1032);

// Frees children before the node that lists them, since each list is read from the parent. Vacant
// inline entries have a null root and are skipped.
AllocationPageMap::~AllocationPageMap()
{
    auto freeRoot = [this](Level1* root)
    {
        if (root == nullptr)
            return;
        for (Level2* level2 : root->children)
        {
            if (level2 == nullptr)
                continue;
            for (Level3* level3 : level2->children)
            {
                if (level3 == nullptr)
                    continue;
                for (Leaf* leaf : level3->children)
                    if (leaf != nullptr)
                        FreeNode(leaf, m_NodeBytes);
                FreeNode(level3, m_NodeBytes);
            }
            FreeNode(level2, m_NodeBytes);
        }
        FreeNode(root, m_NodeBytes);
    };
    for (Region& region : m_Regions)
        freeRoot(region.root);
    for (int i = 0; i < m_OverflowCount; ++i)
        freeRoot(m_OverflowRegions[i].root);
    // The table itself was never added to m_NodeBytes, so it is freed directly and not through
    // FreeNode.
    free(m_OverflowRegions);
}

AllocationPageMap::Level1* AllocationPageMap::FindRoot(uint32_t key) const
{
    if (key == 0)
        return m_Regions[0].root;
    // RemoveRoot leaves the old key in an inline entry, so a non-null root, not the key, marks the
    // entry as in use.
    for (int i = 1; i < kInlineRegionCount; ++i)
        if (m_Regions[i].root != nullptr && m_Regions[i].key == key)
            return m_Regions[i].root;
    if (m_OverflowCount == 0)
        return nullptr;
    const Region* begin = m_OverflowRegions;
    const Region* end = begin + m_OverflowCount;
    const Region* found = LowerBoundByKey(begin, end, key);
    return found != end && found->key == key ? found->root : nullptr;
}

// Returns the slot for the key's root, which holds null if the region is new, or null when the
// overflow table cannot grow. The slot points into the tables, so a later insertion or removal of
// a region can invalidate it.
AllocationPageMap::Level1** AllocationPageMap::FindOrAddRootSlot(uint32_t key, bool& usedOverflowRegion)
{
    if (key == 0)
        return &m_Regions[0].root;
    Region* freeEntry = nullptr;
    for (int i = 1; i < kInlineRegionCount; ++i)
    {
        if (m_Regions[i].root != nullptr && m_Regions[i].key == key)
            return &m_Regions[i].root;
        if (m_Regions[i].root == nullptr && freeEntry == nullptr)
            freeEntry = &m_Regions[i];
    }
    Region* end = m_OverflowRegions + m_OverflowCount;
    Region* found = LowerBoundByKey(m_OverflowRegions, end, key);
    if (found != end && found->key == key)
        return &found->root;
    // The free inline entry is used only after the overflow search fails. The key may have gone to
    // overflow while the inline entries were full, and taking the free one at once would give that
    // region two roots.
    if (freeEntry != nullptr)
    {
        freeEntry->key = key;
        return &freeEntry->root;
    }

    if (m_OverflowCount == m_OverflowCapacity)
    {
        int capacity = m_OverflowCapacity == 0 ? 8 : m_OverflowCapacity * 2;
        Region* grown = static_cast<Region*>(realloc(m_OverflowRegions, sizeof(Region) * capacity));
        // A failed realloc leaves the old table intact, and no member has changed yet.
        if (grown == nullptr)
            return nullptr;
        // found still refers to the old table, so its offset is carried over before
        // m_OverflowRegions is replaced.
        found = grown + (found - m_OverflowRegions);
        m_OverflowRegions = grown;
        m_OverflowCapacity = capacity;
        end = m_OverflowRegions + m_OverflowCount;
    }
    // Opens a gap that keeps the keys sorted: inserting 7 into 5, 9 moves 9 up by one. The ranges
    // overlap, hence memmove.
    memmove(found + 1, found, sizeof(Region) * (end - found));
    found->key = key;
    found->root = nullptr;
    ++m_OverflowCount;
    usedOverflowRegion = true;
    return &found->root;
}

// Only detaches the entry; freeing the root is the caller's job.
void AllocationPageMap::RemoveRoot(uint32_t key)
{
    if (key == 0)
    {
        m_Regions[0].root = nullptr;
        return;
    }
    for (int i = 1; i < kInlineRegionCount; ++i)
    {
        if (m_Regions[i].root != nullptr && m_Regions[i].key == key)
        {
            m_Regions[i].root = nullptr;
            return;
        }
    }
    Region* end = m_OverflowRegions + m_OverflowCount;
    Region* found = LowerBoundByKey(m_OverflowRegions, end, key);
    // Matches on the key alone, so it also removes an entry whose root is still null, as SetOnPath
    // needs when the root allocation fails.
    if (found != end && found->key == key)
    {
        memmove(found, found + 1, sizeof(Region) * (end - found - 1));
        --m_OverflowCount;
    }
}

bool AllocationPageMap::SetOnPath(uintptr_t address, bool& usedOverflowRegion)
{
    uint32_t key = static_cast<uint32_t>(RegionKey(address));
    bool openedOverflow = false;
    Level1** rootSlot = FindOrAddRootSlot(key, openedOverflow);
    if (rootSlot == nullptr)
        return false;
    if (*rootSlot == nullptr && (*rootSlot = NewNode<Level1>(m_NodeBytes)) == nullptr)
    {
        RemoveRoot(key);
        return false;
    }
    // Counts move only once the whole path exists, so a failure leaves new nodes at count 0 for
    // PruneEmptyPath to free.
    Level1* root = *rootSlot;
    // A reference to the parent's slot, so assigning the new node also links it into the tree. The
    // lower levels do the same.
    Level2*& level2 = root->children[Level1Index(address)];
    bool newLevel2 = level2 == nullptr;
    if (newLevel2 && (level2 = NewNode<Level2>(m_NodeBytes)) == nullptr)
        return PruneEmptyPath(address);
    Level3*& level3 = level2->children[Level2Index(address)];
    bool newLevel3 = level3 == nullptr;
    if (newLevel3 && (level3 = NewNode<Level3>(m_NodeBytes)) == nullptr)
        return PruneEmptyPath(address);
    Leaf*& leaf = level3->children[Level3Index(address)];
    bool newLeaf = leaf == nullptr;
    if (newLeaf && (leaf = NewNode<Leaf>(m_NodeBytes)) == nullptr)
        return PruneEmptyPath(address);
    // Only new nodes change the counts: the common case writes nothing but the leaf.
    if (newLeaf)
    {
        // The first address in a new region raises every count on the path from 0 to 1; a second
        // one in the same 8 KiB touches only the leaf. The tests nest because a new node cannot
        // have an old child.
        ++level3->count;
        if (newLevel3)
        {
            ++level2->count;
            if (newLevel2)
                ++root->count;
        }
    }

    uint32_t& word = leaf->bits[LeafWord(address)];
    // Setting a recorded address again succeeds without counting it twice; otherwise the leaf's
    // count could not return to 0.
    if ((word & LeafBit(address)) == 0)
    {
        word |= LeafBit(address);
        ++leaf->count;
    }
    RememberLeaf(address, leaf);
    // Written only on success, so a failed call leaves the caller's flag as it was.
    usedOverflowRegion = openedOverflow;
    return true;
}

// Works from the leaf up and frees nodes whose count is 0. It lowers no parent count, because
// SetOnPath had not yet raised any for the new nodes. Nodes that were there before have a count
// above 0 and stay.
bool AllocationPageMap::PruneEmptyPath(uintptr_t address)
{
    uint32_t key = static_cast<uint32_t>(RegionKey(address));
    Level1* root = FindRoot(key);
    if (root == nullptr)
        return false;
    Level2*& level2 = root->children[Level1Index(address)];
    if (level2 != nullptr)
    {
        Level3*& level3 = level2->children[Level2Index(address)];
        if (level3 != nullptr)
        {
            Leaf*& leaf = level3->children[Level3Index(address)];
            if (leaf != nullptr && leaf->count == 0)
            {
                ForgetLeaf(address);
                FreeNode(leaf, m_NodeBytes);
                leaf = nullptr;
            }
            if (level3->count == 0)
            {
                FreeNode(level3, m_NodeBytes);
                level3 = nullptr;
            }
        }
        if (level2->count == 0)
        {
            FreeNode(level2, m_NodeBytes);
            level2 = nullptr;
        }
    }
    if (root->count == 0)
    {
        FreeNode(root, m_NodeBytes);
        RemoveRoot(key);
    }
    return false;
}

// Returns false and changes nothing if a node on the path is missing or the bit is not set.
// Otherwise it clears the bit and frees upwards, stopping at the first node that still holds
// something.
bool AllocationPageMap::ClearOnPath(uintptr_t address)
{
    uint32_t key = static_cast<uint32_t>(RegionKey(address));
    Level1* root = FindRoot(key);
    if (root == nullptr)
        return false;
    Level2*& level2 = root->children[Level1Index(address)];
    if (level2 == nullptr)
        return false;
    Level3*& level3 = level2->children[Level2Index(address)];
    if (level3 == nullptr)
        return false;
    Leaf*& leaf = level3->children[Level3Index(address)];
    if (leaf == nullptr)
        return false;
    uint32_t& word = leaf->bits[LeafWord(address)];
    if ((word & LeafBit(address)) == 0)
        return false;
    word &= ~LeafBit(address);
    if (--leaf->count != 0)
    {
        RememberLeaf(address, leaf);
        return true;
    }
    ForgetLeaf(address);
    FreeNode(leaf, m_NodeBytes);
    // leaf is a slot inside level3, so it has to be nulled before level3 itself may be freed
    // below.
    leaf = nullptr;
    if (--level3->count != 0)
        return true;
    FreeNode(level3, m_NodeBytes);
    level3 = nullptr;
    if (--level2->count != 0)
        return true;
    FreeNode(level2, m_NodeBytes);
    level2 = nullptr;
    if (--root->count != 0)
        return true;
    FreeNode(root, m_NodeBytes);
    RemoveRoot(key);
    return true;
}

// A missing node at any level means that no address below it is recorded.
bool AllocationPageMap::TestOnPath(uintptr_t address) const
{
    const Level1* root = FindRoot(static_cast<uint32_t>(RegionKey(address)));
    if (root == nullptr)
        return false;
    const Level2* level2 = root->children[Level1Index(address)];
    if (level2 == nullptr)
        return false;
    const Level3* level3 = level2->children[Level2Index(address)];
    if (level3 == nullptr)
        return false;
    const Leaf* leaf = level3->children[Level3Index(address)];
    return leaf != nullptr && (leaf->bits[LeafWord(address)] & LeafBit(address)) != 0;
}

int AllocationPageMap::GetRegionCount() const
{
    // Overflow entries are removed along with their root, so each one counts; inline entries count
    // only while they have a root.
    int count = m_OverflowCount;
    for (const Region& region : m_Regions)
        count += region.root != nullptr;
    return count;
}
