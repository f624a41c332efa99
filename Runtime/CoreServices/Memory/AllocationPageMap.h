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
// system, never from the memory manager.
class AllocationPageMap
{
public:
    static constexpr int kInlineRegionCount = 5;

    AllocationPageMap() = default;
    ~AllocationPageMap();
    AllocationPageMap(const AllocationPageMap&) = delete;
    AllocationPageMap& operator=(const AllocationPageMap&) = delete;

    // False when a node could not be allocated (nothing changed). `usedOverflowRegion` is set when
    // this call opened a region beyond the inline entries.
    bool Set(const void* pointer, bool& usedOverflowRegion);
    // False when the pointer was not recorded.
    bool Clear(const void* pointer);
    bool Test(const void* pointer) const;

    size_t GetBookKeepingBytes() const { return m_NodeBytes; }
    int GetRegionCount() const;

    struct Level1;

private:
    struct Region
    {
        uint32_t key;
        Level1* root;
    };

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
};
