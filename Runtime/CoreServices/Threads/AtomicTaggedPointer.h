#pragma once

#include <cstdint>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

// A caller-owned link record of the lock-free stack and queue: the first word links to the next
// node, the other three carry the payload (the queue moves payloads between nodes).
struct AtomicNode
{
    AtomicNode* Next() const { return __atomic_load_n(&next, __ATOMIC_ACQUIRE); }
    void Link(AtomicNode* node) { __atomic_store_n(&next, node, __ATOMIC_RELEASE); }

    AtomicNode* next;
    void* data[3];
};
static_assert(sizeof(AtomicNode) == 32, "a node is a link and three payload words");

// A 16-byte {pointer, tag} cell read and written only as a whole, with cmpxchg16b (built with
// -mcx16: the __sync builtins then inline the instruction instead of calling libatomic, which may
// fall back to a lock). The tag lets a compare-and-swap tell a reused pointer from the old one.
class alignas(16) AtomicTaggedPointer
{
public:
    struct Value
    {
        void* pointer;
        uint64_t tag;
    };

    void Clear() { Store(nullptr, 0); }
    // The whole cell at one instant. A cmpxchg16b: it takes the cache line for writing.
    Value Load() const { return Unpack(CompareExchange(0, 0)); }
    // One word each, with plain loads that leave the cache line shared: polling threads then do
    // not take it away from the thread that works on the cell. The pointer is read in the single
    // total order, so that an emptiness check after a read-modify-write elsewhere is ordered with
    // the swaps of this cell (plain loads on x86 either way).
    void* LoadPointer() const
    {
        void* pointer = reinterpret_cast<void*>(__atomic_load_n(&Words()[0], __ATOMIC_SEQ_CST));
        AnnotateAcquire();
        return pointer;
    }
    uint64_t LoadTag() const
    {
        uint64_t tag = __atomic_load_n(&Words()[1], __ATOMIC_ACQUIRE);
        AnnotateAcquire();
        return tag;
    }
    // Both words read apart: each was in the cell, but maybe not at the same instant. Only a
    // compare-and-swap's first guess, which the swap corrects when it was torn.
    Value LoadGuess() const { return {LoadPointer(), LoadTag()}; }
    void Store(void* pointer, uint64_t tag)
    {
        Raw expected = m_Raw;
        for (;;)
        {
            Raw observed = CompareExchange(expected, Pack(pointer, tag));
            if (observed == expected)
                return;
            expected = observed;
        }
    }

    // One compare-and-swap: {expected, tag} -> {desired, desiredTag}. On failure `expected`
    // receives what the cell holds.
    bool CompareAndSwap(Value& expected, void* desired, uint64_t desiredTag)
    {
        Raw old = Pack(expected.pointer, expected.tag);
        Raw observed = CompareExchange(old, Pack(desired, desiredTag));
        if (observed == old)
            return true;
        expected = Unpack(observed);
        return false;
    }

    // One attempt at {oldPointer, expectedTag} -> {newPointer, expectedTag}. On failure
    // `oldPointer` receives the pointer now in the cell; the caller retries while the tag holds.
    bool SetPointerIfTag(void* newPointer, void*& oldPointer, uint64_t expectedTag)
    {
        Value expected {oldPointer, expectedTag};
        if (CompareAndSwap(expected, newPointer, expectedTag))
            return true;
        oldPointer = expected.pointer;
        return false;
    }

    // Replaces the cell with {null, tag} and returns the pointer it held.
    void* ExchangeWithTag(uint64_t tag)
    {
        Raw expected = m_Raw;
        for (;;)
        {
            Raw observed = CompareExchange(expected, Pack(nullptr, tag));
            if (observed == expected)
                return Unpack(observed).pointer;
            expected = observed;
        }
    }

    // {expectedPointer, expectedTag} -> {null, expectedTag + 1}: the pointer when the cell still
    // held exactly that, else null.
    void* TakeIfUnchanged(void* expectedPointer, uint64_t expectedTag)
    {
        Value expected {expectedPointer, expectedTag};
        if (expectedPointer != nullptr && CompareAndSwap(expected, nullptr, expectedTag + 1))
            return expectedPointer;
        return nullptr;
    }

private:
    using Raw = unsigned __int128;

    static Raw Pack(void* pointer, uint64_t tag)
    {
        return (static_cast<Raw>(tag) << 64) | reinterpret_cast<uintptr_t>(pointer);
    }
    static Value Unpack(Raw raw)
    {
        return {reinterpret_cast<void*>(static_cast<uintptr_t>(raw)), static_cast<uint64_t>(raw >> 64)};
    }
    // A full-barrier cmpxchg16b; also the only way to read the cell whole.
    Raw CompareExchange(Raw expected, Raw desired) const
    {
        return __sync_val_compare_and_swap(const_cast<Raw*>(&m_Raw), expected, desired);
    }

    // The thread sanitizer ties a release to the address and size of the access: it cannot see
    // that a word load acquires what a swap of the whole cell released, so tell it.
    void AnnotateAcquire() const
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(const_cast<Raw*>(&m_Raw));
#endif
    }

    // Word 0 is the pointer, word 1 the tag (little-endian).
    using Word [[gnu::may_alias]] = uint64_t;
    const Word* Words() const { return reinterpret_cast<const Word*>(&m_Raw); }

    // Only an initial guess for compare-and-swap loops; the exchange corrects a torn read.
    Raw m_Raw = 0;
};
static_assert(sizeof(AtomicTaggedPointer) == 16 && alignof(AtomicTaggedPointer) == 16);
