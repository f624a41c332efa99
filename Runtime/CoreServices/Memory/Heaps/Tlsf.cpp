#include "Runtime/CoreServices/Memory/Heaps/Tlsf.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/CoreServices/Memory/MemoryPoisoning.h"

#include <cstring>

// Free block space is poisoned for the address sanitizer; every function here walks headers that
// live inside that space, hence RADIR_NO_SANITIZE_ADDRESS throughout.
namespace
{
constexpr size_t kAlignSize = 8;
constexpr int kSecondLevelLog2 = 5;
constexpr int kFirstLevelShift = kSecondLevelLog2 + 3;
constexpr size_t kSmallBlockSize = size_t(1) << kFirstLevelShift;
constexpr size_t kMaxBlockSize = size_t(1) << 32;

constexpr size_t kBlockFreeBit = 1;
constexpr size_t kPreviousFreeBit = 2;

// Block layout, with the user memory starting where the free-list links are:
//
//   [ previous physical block | size + flags | next free | previous free ]
//   ^ block                                  ^ user pointer (block + 16)
//
// The previous-block pointer overlaps the last 8 bytes of the previous block, so it is valid only
// while that block is free; a used block's size therefore counts from its user pointer to the
// next block's size word.
struct BlockHeader
{
    BlockHeader* previousPhysical;
    size_t size;
    BlockHeader* nextFree;
    BlockHeader* previousFree;
};
static_assert(sizeof(BlockHeader) == 32);

constexpr size_t kBlockOverhead = sizeof(size_t);
constexpr size_t kUserOffset = offsetof(BlockHeader, nextFree);
constexpr size_t kMinimumBlockSize = sizeof(BlockHeader) - sizeof(BlockHeader*);
static_assert(kUserOffset == 16 && kMinimumBlockSize == kTlsfMinimumBlockSize);

struct Control
{
    BlockHeader nullBlock;
    uint32_t firstLevelBitmap;
    uint32_t secondLevelBitmaps[kTlsfFirstLevelCount];
    BlockHeader* blocks[kTlsfFirstLevelCount][kTlsfSecondLevelCount];
};
static_assert(sizeof(Control) == kTlsfControlSize, "control structure layout");
static_assert(kTlsfMinimumPoolBytes == kTlsfControlSize + 2 * kBlockOverhead + kMinimumBlockSize);

int LowestBit(uint32_t word)
{
    return __builtin_ctz(word);
}
int HighestBit(size_t word)
{
    return 63 - __builtin_clzll(word);
}

RADIR_NO_SANITIZE_ADDRESS size_t BlockSize(const BlockHeader* block)
{
    return block->size & ~(kBlockFreeBit | kPreviousFreeBit);
}
RADIR_NO_SANITIZE_ADDRESS void SetBlockSize(BlockHeader* block, size_t size)
{
    block->size = size | (block->size & (kBlockFreeBit | kPreviousFreeBit));
}
RADIR_NO_SANITIZE_ADDRESS bool IsFree(const BlockHeader* block)
{
    return (block->size & kBlockFreeBit) != 0;
}
RADIR_NO_SANITIZE_ADDRESS bool IsPreviousFree(const BlockHeader* block)
{
    return (block->size & kPreviousFreeBit) != 0;
}
RADIR_NO_SANITIZE_ADDRESS void SetPreviousFree(BlockHeader* block, bool free)
{
    block->size = free ? block->size | kPreviousFreeBit : block->size & ~kPreviousFreeBit;
}
bool IsLast(const BlockHeader* block)
{
    return BlockSize(block) == 0;
}

char* ToUser(const BlockHeader* block)
{
    return reinterpret_cast<char*>(const_cast<BlockHeader*>(block)) + kUserOffset;
}
BlockHeader* FromUser(const void* pointer)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(pointer)) - kUserOffset);
}
BlockHeader* NextPhysical(const BlockHeader* block)
{
    return reinterpret_cast<BlockHeader*>(ToUser(block) + BlockSize(block) - kBlockOverhead);
}
RADIR_NO_SANITIZE_ADDRESS BlockHeader* LinkNext(BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    next->previousPhysical = block;
    return next;
}
RADIR_NO_SANITIZE_ADDRESS void MarkFree(BlockHeader* block)
{
    BlockHeader* next = LinkNext(block);
    SetPreviousFree(next, true);
    block->size |= kBlockFreeBit;
}
RADIR_NO_SANITIZE_ADDRESS void MarkUsed(BlockHeader* block)
{
    SetPreviousFree(NextPhysical(block), false);
    block->size &= ~kBlockFreeBit;
}

void MapInsert(size_t size, int& firstLevel, int& secondLevel)
{
    if (size < kSmallBlockSize)
    {
        firstLevel = 0;
        secondLevel = static_cast<int>(size / (kSmallBlockSize / kTlsfSecondLevelCount));
        return;
    }
    int highest = HighestBit(size);
    secondLevel = static_cast<int>((size >> (highest - kSecondLevelLog2)) ^ (size_t(1) << kSecondLevelLog2));
    firstLevel = highest - (kFirstLevelShift - 1);
}

// Whether `larger` (at least `size`) maps to the list `size` maps to: the same highest bit and the
// same five bits below it; sizes in class 0 are 8 apart per list and never share one this way.
bool SameList(size_t size, size_t larger)
{
    return size >= kSmallBlockSize && ((size ^ larger) >> (HighestBit(size) - kSecondLevelLog2)) == 0;
}

RADIR_NO_SANITIZE_ADDRESS void RemoveFree(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* previous = block->previousFree;
    BlockHeader* next = block->nextFree;
    next->previousFree = previous;
    previous->nextFree = next;
    if (control->blocks[firstLevel][secondLevel] == block)
    {
        control->blocks[firstLevel][secondLevel] = next;
        if (next == &control->nullBlock)
        {
            control->secondLevelBitmaps[firstLevel] &= ~(1u << secondLevel);
            if (control->secondLevelBitmaps[firstLevel] == 0)
                control->firstLevelBitmap &= ~(1u << firstLevel);
        }
    }
}

RADIR_NO_SANITIZE_ADDRESS void InsertFree(Control* control, BlockHeader* block, int firstLevel, int secondLevel)
{
    BlockHeader* current = control->blocks[firstLevel][secondLevel];
    block->nextFree = current;
    block->previousFree = &control->nullBlock;
    current->previousFree = block;
    control->blocks[firstLevel][secondLevel] = block;
    control->firstLevelBitmap |= 1u << firstLevel;
    control->secondLevelBitmaps[firstLevel] |= 1u << secondLevel;
}

RADIR_NO_SANITIZE_ADDRESS void RemoveBlock(Control* control, BlockHeader* block)
{
    int firstLevel, secondLevel;
    MapInsert(BlockSize(block), firstLevel, secondLevel);
    RemoveFree(control, block, firstLevel, secondLevel);
}

// Everything of a pool but the user memory of used blocks stays poisoned (free blocks past their
// links, and every size word), so that no stray access to free heap memory goes unnoticed. Each
// operation poisons only the memory it turns from used into free: a free block split or merged
// is poisoned already, and poisoning it again cost a pass over its shadow, the rest of the pool
// on every split of the block it is carved from.
RADIR_NO_SANITIZE_ADDRESS void InsertBlock(Control* control, BlockHeader* block)
{
    int firstLevel, secondLevel;
    MapInsert(BlockSize(block), firstLevel, secondLevel);
    InsertFree(control, block, firstLevel, secondLevel);
}

// A block size that is 8 modulo 16: with the 8-byte header overhead, the block after it starts
// its user memory on a 16-byte boundary again.
constexpr size_t kPairedAlignment = 16;
size_t PairedSize(size_t adjusted)
{
    return ((adjusted + kBlockOverhead + kPairedAlignment - 1) & ~(kPairedAlignment - 1)) - kBlockOverhead;
}

bool CanSplit(const BlockHeader* block, size_t size)
{
    return BlockSize(block) >= sizeof(BlockHeader) + size;
}

// Cuts `block` to `size` and returns the rest as a new block with both flags clear.
RADIR_NO_SANITIZE_ADDRESS BlockHeader* Split(BlockHeader* block, size_t size)
{
    BlockHeader* remaining = reinterpret_cast<BlockHeader*>(ToUser(block) + size - kBlockOverhead);
    size_t remainingSize = BlockSize(block) - (size + kBlockOverhead);
    remaining->size = remainingSize;
    SetBlockSize(block, size);
    MarkFree(remaining);
    return remaining;
}

RADIR_NO_SANITIZE_ADDRESS BlockHeader* Absorb(BlockHeader* previous, BlockHeader* block)
{
    previous->size += BlockSize(block) + kBlockOverhead;
    LinkNext(previous);
    return previous;
}

RADIR_NO_SANITIZE_ADDRESS BlockHeader* MergePrevious(Control* control, BlockHeader* block)
{
    if (IsPreviousFree(block))
    {
        BlockHeader* previous = block->previousPhysical;
        RemoveBlock(control, previous);
        block = Absorb(previous, block);
    }
    return block;
}

RADIR_NO_SANITIZE_ADDRESS BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    if (IsFree(next))
    {
        RemoveBlock(control, next);
        block = Absorb(block, next);
    }
    return block;
}

RADIR_NO_SANITIZE_ADDRESS void TrimFree(Control* control, BlockHeader* block, size_t size)
{
    if (!CanSplit(block, size))
        return;
    BlockHeader* remaining = Split(block, size);
    LinkNext(block);
    SetPreviousFree(remaining, true);
    InsertBlock(control, remaining);
}

// `usedSize`: the user size that was in use before; what of it falls past `size` becomes free.
RADIR_NO_SANITIZE_ADDRESS void TrimUsed(Control* control, BlockHeader* block, size_t size, size_t usedSize)
{
    if (!CanSplit(block, size))
        return;
    if (usedSize > size)
        PoisonMemoryRegion(ToUser(block) + size, usedSize - size);
    BlockHeader* remaining = Split(block, size);
    SetPreviousFree(remaining, false);
    remaining = MergeNext(control, remaining);
    InsertBlock(control, remaining);
}

// Splits a leading gap off as a free block; returns the block that starts after it.
RADIR_NO_SANITIZE_ADDRESS BlockHeader* TrimFreeLeading(Control* control, BlockHeader* block, size_t gap)
{
    BlockHeader* remaining = block;
    if (CanSplit(block, gap))
    {
        remaining = Split(block, gap - kBlockOverhead);
        SetPreviousFree(remaining, true);
        LinkNext(block);
        InsertBlock(control, block);
    }
    return remaining;
}

RADIR_NO_SANITIZE_ADDRESS BlockHeader* FindSuitable(Control* control, int& firstLevel, int& secondLevel)
{
    uint32_t secondMap = control->secondLevelBitmaps[firstLevel] & (~0u << secondLevel);
    if (secondMap == 0)
    {
        uint32_t firstMap = firstLevel + 1 < 32 ? control->firstLevelBitmap & (~0u << (firstLevel + 1)) : 0;
        if (firstMap == 0)
            return nullptr;
        firstLevel = LowestBit(firstMap);
        secondMap = control->secondLevelBitmaps[firstLevel];
    }
    secondLevel = LowestBit(secondMap);
    return control->blocks[firstLevel][secondLevel];
}

RADIR_NO_SANITIZE_ADDRESS BlockHeader* LocateFree(Control* control, size_t size)
{
    int firstLevel = 0, secondLevel = 0;
    if (size == 0 || !TlsfMapSearch(size, firstLevel, secondLevel))
        return nullptr;
    BlockHeader* block = FindSuitable(control, firstLevel, secondLevel);
    if (block != nullptr)
        RemoveFree(control, block, firstLevel, secondLevel);
    return block;
}

// `replacement` takes the place of `block` in list (first, second), bitmaps untouched. Removing the
// head of a list and inserting a block into the same list leaves exactly this state, so the
// shortcut changes nothing a walk or a later search could tell.
RADIR_NO_SANITIZE_ADDRESS void ReplaceFree(
    Control* control, BlockHeader* block, BlockHeader* replacement, int firstLevel, int secondLevel)
{
    BlockHeader* previous = block->previousFree;
    BlockHeader* next = block->nextFree;
    replacement->nextFree = next;
    replacement->previousFree = previous;
    next->previousFree = replacement;
    previous->nextFree = replacement;
    if (control->blocks[firstLevel][secondLevel] == block)
        control->blocks[firstLevel][secondLevel] = replacement;
}

// The head of the first list that can serve `size`, left in its list; null when none can.
RADIR_NO_SANITIZE_ADDRESS BlockHeader* FindFree(Control* control, size_t size, int& firstLevel, int& secondLevel)
{
    if (size == 0 || !TlsfMapSearch(size, firstLevel, secondLevel))
        return nullptr;
    return FindSuitable(control, firstLevel, secondLevel);
}

// Takes the head `block` of list (first, second) for `size` bytes and leaves the state LocateFree
// then PrepareUsed would, with the size words kept in registers. A split-off rest that falls into
// the same list (the usual case while a pool is carved from one large block) simply takes the
// block's place in it.
__attribute__((always_inline)) RADIR_NO_SANITIZE_ADDRESS inline void* TakeFree(
    Control* control, BlockHeader* block, int firstLevel, int secondLevel, size_t size)
{
    size_t blockWord = block->size;
    size_t blockSize = blockWord & ~(kBlockFreeBit | kPreviousFreeBit);
    if (blockSize < sizeof(BlockHeader) + size)
    {
        RemoveFree(control, block, firstLevel, secondLevel);
        MarkUsed(block);
        UnpoisonMemoryRegion(ToUser(block), blockSize);
        return ToUser(block);
    }
    BlockHeader* remaining = reinterpret_cast<BlockHeader*>(ToUser(block) + size - kBlockOverhead);
    size_t remainingSize = blockSize - (size + kBlockOverhead);
    BlockHeader* after = reinterpret_cast<BlockHeader*>(ToUser(remaining) + remainingSize - kBlockOverhead);
    if (SameList(remainingSize, blockSize))
        ReplaceFree(control, block, remaining, firstLevel, secondLevel);
    else
    {
        int restFirst, restSecond;
        MapInsert(remainingSize, restFirst, restSecond);
        RemoveFree(control, block, firstLevel, secondLevel);
        InsertFree(control, remaining, restFirst, restSecond);
    }
    block->size = size | (blockWord & kPreviousFreeBit);
    remaining->size = remainingSize | kBlockFreeBit;
    remaining->previousPhysical = block;
    after->previousPhysical = remaining;
    after->size |= kPreviousFreeBit;
    UnpoisonMemoryRegion(ToUser(block), size);
    return ToUser(block);
}

RADIR_NO_SANITIZE_ADDRESS void* PrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (block == nullptr)
        return nullptr;
    TrimFree(control, block, size);
    MarkUsed(block);
    UnpoisonMemoryRegion(ToUser(block), BlockSize(block));
    return ToUser(block);
}

void DefaultWalker(void* pointer, size_t size, int used, void*)
{
    PrintToConsole("\t%p %s size: %x (%p)\n", pointer, used ? "used" : "free", static_cast<unsigned>(size),
        static_cast<void*>(FromUser(pointer)));
}

BlockHeader* FirstBlock(Control* control)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(control) + kTlsfControlSize - kBlockOverhead);
}
} // namespace

size_t TlsfAdjustRequestSize(size_t size)
{
    if (size == 0 || size > kMaxBlockSize - 1)
        return 0;
    size_t aligned = AlignSizeUp(size, kAlignSize);
    return aligned < kMinimumBlockSize ? kMinimumBlockSize : aligned;
}

bool TlsfMapSearch(size_t size, int& firstLevel, int& secondLevel)
{
    if (size >= 32)
        size += (size_t(1) << (HighestBit(size) - kSecondLevelLog2)) - 1;
    MapInsert(size, firstLevel, secondLevel);
    return firstLevel < kTlsfFirstLevelCount;
}

RADIR_NO_SANITIZE_ADDRESS tlsf_t tlsf_create(void* memory, size_t bytes)
{
    size_t poolBytes = bytes >= kTlsfControlSize + 2 * kBlockOverhead
        ? AlignSizeDown(bytes - kTlsfControlSize - 2 * kBlockOverhead, kAlignSize)
        : 0;
    // A block of 2^32 bytes would map past the last first-level class.
    if (memory == nullptr || poolBytes < kMinimumBlockSize || poolBytes >= kMaxBlockSize)
    {
        PrintToConsole("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kTlsfMinimumPoolBytes));
        return nullptr;
    }

    Control* control = static_cast<Control*>(memory);
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.previousFree = &control->nullBlock;
    control->firstLevelBitmap = 0;
    for (int i = 0; i < kTlsfFirstLevelCount; ++i)
    {
        control->secondLevelBitmaps[i] = 0;
        for (int j = 0; j < kTlsfSecondLevelCount; ++j)
            control->blocks[i][j] = &control->nullBlock;
    }

    // The first block's previous-block pointer is the control structure's last word: never read,
    // because nothing precedes the block.
    BlockHeader* block = FirstBlock(control);
    block->size = poolBytes | kBlockFreeBit;
    InsertBlock(control, block);
    PoisonMemoryRegion(ToUser(block), poolBytes);

    BlockHeader* sentinel = LinkNext(block);
    sentinel->size = kPreviousFreeBit;
    return control;
}

void tlsf_destroy(tlsf_t) { }

// The two hot entry points start on a cache line, so that their branches fall the same way across
// 32-byte boundaries whatever code the library places before them: unaligned, the same code ran
// up to 7% apart between builds.
__attribute__((aligned(64))) RADIR_NO_SANITIZE_ADDRESS void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    size_t adjusted = TlsfAdjustRequestSize(size);
    if (adjusted == 0 || alignment == 0 || alignment > kMaxBlockSize)
        return nullptr;
    int firstLevel = 0, secondLevel = 0;
    if (alignment <= kAlignSize)
    {
        BlockHeader* block = FindFree(control, adjusted, firstLevel, secondLevel);
        return block != nullptr ? TakeFree(control, block, firstLevel, secondLevel, adjusted) : nullptr;
    }
    if (alignment == kPairedAlignment)
    {
        // The engine asks for 16 almost always. Blocks whose size is 8 modulo 16 keep the next
        // user start 16-aligned, so in a pool used this way the first block found fits as it is
        // and the gap search below is the exception (the block found stays at its list's head).
        size_t paired = PairedSize(adjusted);
        BlockHeader* block = FindFree(control, paired, firstLevel, secondLevel);
        if (block == nullptr)
            return nullptr;
        if (IsAligned(reinterpret_cast<uintptr_t>(ToUser(block)), kPairedAlignment))
            return TakeFree(control, block, firstLevel, secondLevel, paired);
    }

    // Room for an aligned start and, before it, a leading gap large enough to be a free block.
    size_t gapMinimum = sizeof(BlockHeader);
    size_t withGap = AlignSizeUp(adjusted + alignment + gapMinimum, alignment);
    BlockHeader* block = LocateFree(control, withGap < kMinimumBlockSize ? kMinimumBlockSize : withGap);
    if (block == nullptr)
        return nullptr;

    uintptr_t user = reinterpret_cast<uintptr_t>(ToUser(block));
    uintptr_t aligned = AlignAddressUp(user, alignment);
    size_t gap = aligned - user;
    if (gap != 0 && gap < gapMinimum)
    {
        // Too small to stand as a free block: move on to an aligned start past a full gap. Counting
        // from the aligned start (not the user start) is what guarantees gap >= gapMinimum.
        size_t missing = gapMinimum - gap;
        aligned = AlignAddressUp(aligned + (missing > alignment ? missing : alignment), alignment);
        gap = aligned - user;
    }
    if (gap != 0)
        block = TrimFreeLeading(control, block, gap);
    return PrepareUsed(control, block, adjusted);
}

__attribute__((aligned(64))) RADIR_NO_SANITIZE_ADDRESS void tlsf_free(tlsf_t tlsf, void* pointer)
{
    if (pointer == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = FromUser(pointer);
    // One free neighbour that heads its list, with the merged block mapping to that list too: the
    // merged block takes the neighbour's place, as removing and inserting again would leave it.
    size_t blockWord = block->size;
    size_t blockSize = blockWord & ~(kBlockFreeBit | kPreviousFreeBit);
    BlockHeader* next = reinterpret_cast<BlockHeader*>(ToUser(block) + blockSize - kBlockOverhead);
    size_t nextWord = next->size;
    bool previousFree = (blockWord & kPreviousFreeBit) != 0;
    if (previousFree != ((nextWord & kBlockFreeBit) != 0))
    {
        BlockHeader* neighbour = previousFree ? block->previousPhysical : next;
        size_t neighbourSize = BlockSize(neighbour);
        size_t mergedSize = neighbourSize + blockSize + kBlockOverhead;
        // A list's head is the one block whose previous link is the null block.
        if (SameList(neighbourSize, mergedSize) && neighbour->previousFree == &control->nullBlock)
        {
            // A free block never follows a free block, so the merged block's previous-free bit is clear.
            if (previousFree)
            {
                neighbour->size = mergedSize | kBlockFreeBit;
                next->previousPhysical = neighbour;
                next->size = nextWord | kPreviousFreeBit;
            }
            else
            {
                int firstLevel, secondLevel;
                MapInsert(neighbourSize, firstLevel, secondLevel);
                ReplaceFree(control, next, block, firstLevel, secondLevel);
                block->size = mergedSize | kBlockFreeBit;
                NextPhysical(block)->previousPhysical = block;
                neighbour = block;
            }
            PoisonMemoryRegion(pointer, blockSize);
            return;
        }
    }
    PoisonMemoryRegion(pointer, blockSize);
    MarkFree(block);
    block = MergePrevious(control, block);
    block = MergeNext(control, block);
    InsertBlock(control, block);
}

RADIR_NO_SANITIZE_ADDRESS void* tlsf_realloc(tlsf_t tlsf, void* pointer, size_t alignment, size_t size)
{
    Control* control = static_cast<Control*>(tlsf);
    if (pointer != nullptr && size == 0)
    {
        tlsf_free(tlsf, pointer);
        return nullptr;
    }
    if (pointer == nullptr)
        return tlsf_memalign(tlsf, alignment, size);

    BlockHeader* block = FromUser(pointer);
    BlockHeader* next = NextPhysical(block);
    size_t currentSize = BlockSize(block);
    size_t combined = currentSize + BlockSize(next) + kBlockOverhead;
    size_t adjusted = TlsfAdjustRequestSize(size);
    if (adjusted == 0)
        return nullptr;
    if (alignment == kPairedAlignment)
        adjusted = PairedSize(adjusted);

    bool canGrow = adjusted > currentSize && IsFree(next) && combined >= adjusted;
    bool aligned = alignment <= kAlignSize || IsAligned(reinterpret_cast<uintptr_t>(pointer), alignment);
    if ((adjusted <= currentSize || canGrow) && aligned)
    {
        if (adjusted > currentSize)
        {
            MergeNext(control, block);
            MarkUsed(block);
        }
        TrimUsed(control, block, adjusted, currentSize);
        UnpoisonMemoryRegion(pointer, BlockSize(block));
        return pointer;
    }

    void* moved = tlsf_memalign(tlsf, alignment, size);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, currentSize < size ? currentSize : size);
    tlsf_free(tlsf, pointer);
    return moved;
}

RADIR_NO_SANITIZE_ADDRESS size_t tlsf_block_size(void* pointer)
{
    return pointer != nullptr ? BlockSize(FromUser(pointer)) : 0;
}

RADIR_NO_SANITIZE_ADDRESS void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    if (walker == nullptr)
        walker = &DefaultWalker;
    BlockHeader* block = FirstBlock(static_cast<Control*>(tlsf));
    while (block != nullptr && !IsLast(block))
    {
        walker(ToUser(block), BlockSize(block), !IsFree(block), user);
        block = NextPhysical(block);
    }
}

namespace
{
struct IntegrityWalk
{
    int previousFree;
    int status;
};

RADIR_NO_SANITIZE_ADDRESS void CheckWalker(void* pointer, size_t, int used, void* user)
{
    IntegrityWalk* walk = static_cast<IntegrityWalk*>(user);
    BlockHeader* block = FromUser(pointer);
    if ((IsPreviousFree(block) ? 1 : 0) != walk->previousFree)
        --walk->status;
    walk->previousFree = used ? 0 : 1;
}
} // namespace

RADIR_NO_SANITIZE_ADDRESS int tlsf_check(tlsf_t tlsf)
{
    Control* control = static_cast<Control*>(tlsf);
    int status = 0;
    for (int i = 0; i < kTlsfFirstLevelCount; ++i)
    {
        for (int j = 0; j < kTlsfSecondLevelCount; ++j)
        {
            uint32_t firstBit = control->firstLevelBitmap & (1u << i);
            uint32_t secondMap = control->secondLevelBitmaps[i];
            uint32_t secondBit = secondMap & (1u << j);
            BlockHeader* block = control->blocks[i][j];
            if (!firstBit && secondMap)
                --status;
            if (!secondMap && firstBit)
                --status;
            if (!secondBit && block != &control->nullBlock)
                --status;
            if (!secondBit)
                continue;
            if (block == &control->nullBlock)
                --status;
            for (; block != &control->nullBlock; block = block->nextFree)
            {
                int firstLevel, secondLevel;
                if (!IsFree(block))
                    --status;
                if (IsPreviousFree(block))
                    --status;
                BlockHeader* next = NextPhysical(block);
                if (IsFree(next))
                    --status;
                if (!IsPreviousFree(next))
                    --status;
                if (BlockSize(block) < kMinimumBlockSize)
                    --status;
                MapInsert(BlockSize(block), firstLevel, secondLevel);
                if (firstLevel != i || secondLevel != j)
                    --status;
            }
        }
    }
    IntegrityWalk walk {0, 0};
    tlsf_walk_pool(tlsf, &CheckWalker, &walk);
    return status + walk.status;
}
