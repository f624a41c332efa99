#pragma once

#include <cstddef>
#include <cstdint>

// One bit per 16 bytes of address space, telling which addresses are user pointers of an
// allocator's blocks, so that Contains never walks allocations. A 4 GiB region hangs under a
// region entry keyed by the upper 32 address bits and is split by address bits:
//
//   63..32 region | 31..25 level 1 (128) | 24..18 level 2 (128) | 17..13 level 3 (32)
//                 | 12..9 leaf word (16) | 8..4 bit (32) | 3..0 (16-byte granule)
//
// Every node counts its non-empty children (a leaf its set bits) and is freed as soon as it
// empties. Five region entries are inline, entry 0 for addresses below 4 GiB; the address spaces
// of this platform (and of sanitizer heaps) easily span more, so further regions go to a sorted
// overflow table.
//
// Not thread-safe: the owning allocator's mutex guards it. Node memory comes straight from the
// system, never from the memory manager. The blocks in use at one time mostly sit in a few leaves,
// so the leaves used last are remembered (one per slot, by address) and answer without the walk
// while they live. Their level-3 parents are remembered too (the last few by address), so that a
// leaf emptied and made again under a level-3 node that lives on needs no walk either.
class AllocationPageMap
{
public:
    static constexpr int kInlineRegionCount = 5;

    AllocationPageMap() = default;
    ~AllocationPageMap();
    AllocationPageMap(const AllocationPageMap&) = delete;
    AllocationPageMap& operator=(const AllocationPageMap&) = delete;

    struct Leaf
    {
        uint32_t bits[16];
        uint32_t count;
    };

    // False when a node could not be allocated (nothing changed). `usedOverflowRegion` is set when
    // this call opened a region beyond the inline entries.
    bool Set(const void* pointer, bool& usedOverflowRegion)
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        unsigned slot = CacheSlot(address);
        if (LeafKey(address) != m_CachedLeafKeys[slot])
            return SetOnPath(address, usedOverflowRegion);
        Leaf* leaf = m_CachedLeaves[slot];
        uint32_t& word = leaf->bits[LeafWord(address)];
        if ((word & LeafBit(address)) == 0)
        {
            word |= LeafBit(address);
            ++leaf->count;
        }
        usedOverflowRegion = false;
        return true;
    }
    // False when the pointer was not recorded.
    bool Clear(const void* pointer)
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        // Emptying the leaf frees nodes up the path, so the last bit of a leaf takes the walk.
        unsigned slot = CacheSlot(address);
        Leaf* leaf = m_CachedLeaves[slot];
        if (LeafKey(address) != m_CachedLeafKeys[slot])
            return ClearOnPath(address);
        uint32_t& word = leaf->bits[LeafWord(address)];
        if ((word & LeafBit(address)) == 0)
            return false;
        if (leaf->count == 1)
            return ClearLastOfLeaf(address, slot);
        word &= ~LeafBit(address);
        --leaf->count;
        return true;
    }
    bool Test(const void* pointer) const
    {
        uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
        unsigned slot = CacheSlot(address);
        if (LeafKey(address) != m_CachedLeafKeys[slot])
            return TestOnPath(address);
        return (m_CachedLeaves[slot]->bits[LeafWord(address)] & LeafBit(address)) != 0;
    }

    size_t GetBookKeepingBytes() const { return m_NodeBytes; }
    int GetRegionCount() const;

    struct Level1;

private:
    struct Region
    {
        uint32_t key;
        Level1* root;
    };

    // A leaf covers 8 KiB; no address has the key kNoLeaf.
    static constexpr uintptr_t kNoLeaf = ~uintptr_t(0);
    static constexpr int kCachedLeafCount = 16;
    static constexpr uintptr_t LeafKey(uintptr_t address) { return address >> 13; }
    static constexpr unsigned CacheSlot(uintptr_t address) { return LeafKey(address) % kCachedLeafCount; }
    static constexpr unsigned LeafWord(uintptr_t address) { return (address >> 9) & 15; }
    static constexpr uint32_t LeafBit(uintptr_t address) { return 1u << ((address >> 4) & 31); }
    // A level-3 node covers 256 KiB.
    static constexpr int kCachedLevel3Count = 4;
    static constexpr uintptr_t Level3Key(uintptr_t address) { return address >> 18; }
    static constexpr unsigned Level3Slot(uintptr_t address) { return Level3Key(address) % kCachedLevel3Count; }

    // A burst that empties a leaf and the next that fills it again would free and allocate the
    // same nodes each time: a few emptied nodes of each kind are kept, outside the bookkeeping.
    static constexpr int kSpareNodeCount = 4;
    struct SpareNodes
    {
        void* nodes[kSpareNodeCount];
        int count;
    };
    template<typename Node> Node* NewNode();
    template<typename Node> void FreeNode(Node* node);

    bool SetOnPath(uintptr_t address, bool& usedOverflowRegion);
    bool ClearOnPath(uintptr_t address);
    // The remembered leaf in `slot` holds only this address's bit.
    bool ClearLastOfLeaf(uintptr_t address, unsigned slot);
    bool TestOnPath(uintptr_t address) const;
    void RememberLeaf(uintptr_t address, Leaf* leaf, void* level3)
    {
        m_CachedLeafKeys[CacheSlot(address)] = LeafKey(address);
        m_CachedLeaves[CacheSlot(address)] = leaf;
        m_CachedLeafParents[CacheSlot(address)] = level3;
        m_CachedLevel3Keys[Level3Slot(address)] = Level3Key(address);
        m_CachedLevel3s[Level3Slot(address)] = level3;
    }
    void ForgetLeaf(uintptr_t address)
    {
        m_CachedLeafKeys[CacheSlot(address)] = kNoLeaf;
    }
    Level1* FindRoot(uint32_t key) const;
    Level1** FindOrAddRootSlot(uint32_t key, bool& usedOverflowRegion);
    void RemoveRoot(uint32_t key);
    // Frees the nodes on the path to `address` that hold nothing; always false.
    bool PruneEmptyPath(uintptr_t address);

    Region m_Regions[kInlineRegionCount] {};
    Region* m_OverflowRegions = nullptr;
    int m_OverflowCount = 0;
    int m_OverflowCapacity = 0;
    size_t m_NodeBytes = 0;
    SpareNodes m_Spares[4] {};
    uintptr_t m_CachedLeafKeys[kCachedLeafCount] = {kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf,
        kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf};
    Leaf* m_CachedLeaves[kCachedLeafCount] = {};
    void* m_CachedLeafParents[kCachedLeafCount] = {};
    uintptr_t m_CachedLevel3Keys[kCachedLevel3Count] = {kNoLeaf, kNoLeaf, kNoLeaf, kNoLeaf};
    void* m_CachedLevel3s[kCachedLevel3Count] = {};
};
