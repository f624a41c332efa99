/*
 * Finds, creates and frees the tree nodes behind the page map's recorded addresses, for the calls
 * that the remembered leaves cannot answer. An address picks a region root by its upper 32 bits,
 * then one child per level down to a leaf bit. Setting builds the missing nodes on the way down
 * and raises the counts only once the path is complete. Clearing lowers the counts on the way up
 * and frees each node that reaches zero. The remembered leaves and level-3 nodes must be forgotten
 * before their memory is given up, since a matching key is taken as proof that the node lives.
 */
#include "Runtime/CoreServices/Memory/Heaps/AllocationPageMap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace
{
using Leaf = AllocationPageMap::Leaf;

struct Level3
{
    // Each child covers 8 KiB, so a whole node covers 256 KiB.
    Leaf* children[32];
    size_t count;
};

struct Level2
{
    Level3* children[128];
    size_t count;
};
// Pointer slots plus the count: 128 * 8 + 8 = 1032 and 32 * 8 + 8 = 264. SpareKind tells leaves
// and level-3 nodes apart by these sizes, so they must stay distinct.
static_assert(sizeof(Level2) == 1032 && sizeof(Level3) == 264);

// The four helpers below cut an address into its path. For 0x7F1234568A50 the region key is
// 0x7F12, and the low half 0x34568A50 gives level 1 index 26, level 2 index 21 and level 3 index
// 20. Within that leaf the address is word 5, bit 5.
constexpr int RegionKey(uintptr_t address)
{
    return static_cast<int>(address >> 32);
}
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
    // Yields the first entry whose key is not below `key`, which is also the place to insert a
    // missing key. Callers must still compare the key, and check for `end`, before taking it as a
    // match.
    return std::lower_bound(begin, end, key, [](const Region& region, uint32_t k) { return region.key < k; });
}

} // namespace

struct AllocationPageMap::Level1
{
    Level2* children[128];
    size_t count;
};
static_assert(sizeof(AllocationPageMap::Level1) == 1032);

namespace
{
// Spares of each node kind, in Leaf, Level3, Level2, Level1 order.
template<typename Node> constexpr int SpareKind()
{
    // Level 1 and level 2 nodes have the same size, so size alone cannot separate them and the
    // type decides.
    if constexpr (sizeof(Node) == sizeof(Leaf))
        return 0;
    else if constexpr (sizeof(Node) == sizeof(Level3))
        return 1;
    else if constexpr (std::is_same_v<Node, Level2>)
        return 2;
    else
        return 3;
}
} // namespace

// A node is freed only once it is empty, so it is all zero: a spare is handed out as it is.
template<typename Node> Node* AllocationPageMap::NewNode()
{
    // A spare goes out without being cleared, so whoever frees a node that may be reused has to
    // leave its bits, children and count at zero.
    SpareNodes& spares = m_Spares[SpareKind<Node>()];
    void* memory = spares.count != 0 ? spares.nodes[--spares.count] : calloc(1, sizeof(Node));
    // On failure the byte count stays as it was and the caller gets null.
    if (memory != nullptr)
        m_NodeBytes += sizeof(Node);
    return static_cast<Node*>(memory);
}

template<typename Node> void AllocationPageMap::FreeNode(Node* node)
{
    // A remembered level-3 key would let SetOnPath write into a freed node. The remembered leaf
    // parents need no such sweep: they are read only while their leaf's key matches, and a live
    // leaf keeps its parent alive.
    if constexpr (std::is_same_v<Node, Level3>)
    {
        for (int i = 0; i < kCachedLevel3Count; ++i)
            if (m_CachedLevel3s[i] == node)
                m_CachedLevel3Keys[i] = kNoLeaf;
    }
    // Spares count as freed here, and NewNode adds them back when it hands them out.
    m_NodeBytes -= sizeof(Node);
    SpareNodes& spares = m_Spares[SpareKind<Node>()];
    if (spares.count < kSpareNodeCount)
        spares.nodes[spares.count++] = node;
    else
        free(node);
}

// Frees every tree bottom-up, reading a node's children before the node itself goes. Nodes are
// given up here while still holding bits and counts, which is harmless only because no NewNode
// call follows.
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
                        FreeNode(leaf);
                FreeNode(level3);
            }
            FreeNode(level2);
        }
        FreeNode(root);
    };
    for (Region& region : m_Regions)
        freeRoot(region.root);
    for (int i = 0; i < m_OverflowCount; ++i)
        freeRoot(m_OverflowRegions[i].root);
    free(m_OverflowRegions);
    // Has to come last, because the FreeNode calls above park up to four nodes of each kind in
    // these lists.
    for (SpareNodes& spares : m_Spares)
        for (int i = 0; i < spares.count; ++i)
            free(spares.nodes[i]);
}

AllocationPageMap::Level1* AllocationPageMap::FindRoot(uint32_t key) const
{
    if (key == 0)
        return m_Regions[0].root;
    // An inline entry is in use only while its root is non-null. Removal leaves the old key
    // behind, so the key alone proves nothing.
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

// Returns the slot for the region's root, which may still hold null for the caller to fill. Null
// comes back only when the overflow table could not grow. The slot points into the tables, so it
// is good only until the next region is added or removed.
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
    // The overflow table is searched before a free inline entry is taken: an inline entry may have
    // become free after this region went to the overflow table, and taking it would give one
    // region two roots.
    Region* end = m_OverflowRegions + m_OverflowCount;
    Region* found = LowerBoundByKey(m_OverflowRegions, end, key);
    if (found != end && found->key == key)
        return &found->root;
    if (freeEntry != nullptr)
    {
        // The entry still counts as free until the caller stores a root in it.
        freeEntry->key = key;
        return &freeEntry->root;
    }

    if (m_OverflowCount == m_OverflowCapacity)
    {
        int capacity = m_OverflowCapacity == 0 ? 8 : m_OverflowCapacity * 2;
        Region* grown = static_cast<Region*>(realloc(m_OverflowRegions, sizeof(Region) * capacity));
        if (grown == nullptr)
            return nullptr;
        // realloc may move the table, so the insertion point is carried over as an index. The
        // capacity goes 8, 16, 32 and so on.
        found = grown + (found - m_OverflowRegions);
        m_OverflowRegions = grown;
        m_OverflowCapacity = capacity;
        end = m_OverflowRegions + m_OverflowCount;
    }
    // Opens a gap at the insertion point, which keeps the table sorted for the binary search.
    memmove(found + 1, found, sizeof(Region) * (end - found));
    found->key = key;
    found->root = nullptr;
    ++m_OverflowCount;
    usedOverflowRegion = true;
    return &found->root;
}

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
            // Clearing the root is enough to free an inline entry.
            m_Regions[i].root = nullptr;
            return;
        }
    }
    Region* end = m_OverflowRegions + m_OverflowCount;
    Region* found = LowerBoundByKey(m_OverflowRegions, end, key);
    if (found != end && found->key == key)
    {
        memmove(found, found + 1, sizeof(Region) * (end - found - 1));
        --m_OverflowCount;
    }
}

bool AllocationPageMap::SetOnPath(uintptr_t address, bool& usedOverflowRegion)
{
    // A remembered level-3 node is alive, so its root and level-2 node exist too. At most a leaf
    // is missing, no region can be opened, and a failed leaf allocation leaves nothing to undo.
    if (m_CachedLevel3Keys[Level3Slot(address)] == Level3Key(address))
    {
        Level3* level3 = static_cast<Level3*>(m_CachedLevel3s[Level3Slot(address)]);
        Leaf*& leaf = level3->children[Level3Index(address)];
        if (leaf == nullptr)
        {
            if ((leaf = NewNode<Leaf>()) == nullptr)
                return false;
            ++level3->count;
        }
        uint32_t& word = leaf->bits[LeafWord(address)];
        if ((word & LeafBit(address)) == 0)
        {
            word |= LeafBit(address);
            ++leaf->count;
        }
        RememberLeaf(address, leaf, level3);
        usedOverflowRegion = false;
        return true;
    }
    uint32_t key = static_cast<uint32_t>(RegionKey(address));
    // Kept in a local so that the caller's flag is written only when the call succeeds.
    bool openedOverflow = false;
    Level1** rootSlot = FindOrAddRootSlot(key, openedOverflow);
    if (rootSlot == nullptr)
        return false;
    if (*rootSlot == nullptr && (*rootSlot = NewNode<Level1>()) == nullptr)
    {
        // Takes back an overflow entry just added for this region. An inline entry with a null
        // root is already free.
        RemoveRoot(key);
        return false;
    }
    // Counts move only once the whole path exists, so a failure leaves new nodes at count 0 for
    // PruneEmptyPath to free.
    Level1* root = *rootSlot;
    Level2*& level2 = root->children[Level1Index(address)];
    bool newLevel2 = level2 == nullptr;
    if (newLevel2 && (level2 = NewNode<Level2>()) == nullptr)
        return PruneEmptyPath(address);
    Level3*& level3 = level2->children[Level2Index(address)];
    bool newLevel3 = level3 == nullptr;
    if (newLevel3 && (level3 = NewNode<Level3>()) == nullptr)
        return PruneEmptyPath(address);
    Leaf*& leaf = level3->children[Level3Index(address)];
    bool newLeaf = leaf == nullptr;
    if (newLeaf && (leaf = NewNode<Leaf>()) == nullptr)
        return PruneEmptyPath(address);
    // Only new nodes change the counts: the common case writes nothing but the leaf.
    if (newLeaf)
    {
        // A new node's parent gains one child. For the first address of a new region all three
        // counts become 1; when only the leaf is new, just the level-3 count moves.
        ++level3->count;
        if (newLevel3)
        {
            ++level2->count;
            if (newLevel2)
                ++root->count;
        }
    }

    uint32_t& word = leaf->bits[LeafWord(address)];
    // Setting an address twice must not raise the count, or the leaf would never reach zero when
    // it is cleared.
    if ((word & LeafBit(address)) == 0)
    {
        word |= LeafBit(address);
        ++leaf->count;
    }
    RememberLeaf(address, leaf, level3);
    usedOverflowRegion = openedOverflow;
    return true;
}

// Undoes a SetOnPath that ran out of memory part of the way down. The new links were never
// counted, so nodes with a count of 0 are freed bottom-up without lowering any parent's count, and
// nodes that already held something stay.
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
                FreeNode(leaf);
                leaf = nullptr;
            }
            if (level3->count == 0)
            {
                FreeNode(level3);
                level3 = nullptr;
            }
        }
        if (level2->count == 0)
        {
            FreeNode(level2);
            level2 = nullptr;
        }
    }
    if (root->count == 0)
    {
        // RemoveRoot finds an inline entry by its non-null root, so the slot keeps the old pointer
        // until then; the pointer is compared with null but not followed.
        FreeNode(root);
        RemoveRoot(key);
    }
    return false;
}

// Clears the bit, then climbs for as long as nodes empty. The first node that still has a child
// ends the climb, because the nodes above it keep theirs.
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
        // The leaf lives on, so the next call for the same 8 KiB can skip the walk.
        RememberLeaf(address, leaf, level3);
        return true;
    }
    // Must precede the free, or a later lookup would match the key and read a freed leaf.
    ForgetLeaf(address);
    FreeNode(leaf);
    leaf = nullptr;
    if (--level3->count != 0)
        return true;
    FreeNode(level3);
    level3 = nullptr;
    if (--level2->count != 0)
        return true;
    FreeNode(level2);
    level2 = nullptr;
    if (--root->count != 0)
        return true;
    FreeNode(root);
    RemoveRoot(key);
    return true;
}

bool AllocationPageMap::ClearLastOfLeaf(uintptr_t address, unsigned slot)
{
    // Valid because the caller has just matched the leaf's key in this slot.
    Level3* level3 = static_cast<Level3*>(m_CachedLeafParents[slot]);
    // The parent empties too: the walk frees the nodes above it.
    if (level3->count <= 1)
        return ClearOnPath(address);
    Leaf* leaf = m_CachedLeaves[slot];
    // The leaf may be handed out again as a spare without clearing, so its last bit and its count
    // are zeroed first.
    leaf->bits[LeafWord(address)] &= ~LeafBit(address);
    leaf->count = 0;
    ForgetLeaf(address);
    FreeNode(leaf);
    level3->children[Level3Index(address)] = nullptr;
    --level3->count;
    return true;
}

// A missing node at any level means that nothing beneath it was recorded. Being const, this does
// not remember the leaf it finds.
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
    // Overflow entries exist only with a root, so they are counted as they are, while inline
    // entries may be empty.
    int count = m_OverflowCount;
    for (const Region& region : m_Regions)
        count += region.root != nullptr;
    return count;
}
