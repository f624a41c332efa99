/*
 * Keeps the records in a chain of blocks that grows at the producer's end and is freed at the
 * consumer's. Push fills the tail block and links a new one when a record no longer fits. Front
 * does the moving on the other side: it steps over skipped bytes and frees blocks that are read
 * out, and PopFront then advances past the record Front found. Both sides keep the shared byte
 * count that Push checks against the limit.
 */
#include "Runtime/Serialization/Loading/BlockRecordQueue.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>

namespace
{
// A power of two stays as it is; 100 gives 128 and 0 gives 1.
uint32_t RoundUpToPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}
} // namespace

// A block holds at least one record, so a record always fits an empty block: 48-byte records with
// a block size of 10 give 64-byte blocks.
BlockRecordQueue::BlockRecordQueue(uint32_t recordSize, uint32_t blockSize, MemoryLabel label, uint32_t byteLimit)
    : m_RecordSize(recordSize)
    , m_BlockAllocationSize(RoundUpToPowerOfTwo(blockSize < recordSize ? recordSize : blockSize))
    , m_Label(label)
    , m_ByteLimit(byteLimit)
{
    m_Tail = CreateBlock();
    m_Head.store(m_Tail, std::memory_order_release);
}

BlockRecordQueue::~BlockRecordQueue()
{
    FreeBlocks();
}

BlockRecordQueue::Block* BlockRecordQueue::CreateBlock()
{
    Block* block = static_cast<Block*>(RADIR_MALLOC(m_Label, sizeof(Block)));
    block->data = static_cast<uint8_t*>(RADIR_MALLOC(m_Label, m_BlockAllocationSize));
    block->size = m_BlockAllocationSize;
    new (&block->readPosition) std::atomic<int32_t>(0);
    new (&block->writePosition) std::atomic<int32_t>(0);
    block->ownsData = true;
    block->label = m_Label;
    new (&block->next) std::atomic<Block*>(nullptr);
    return block;
}

void BlockRecordQueue::DestroyBlock(Block* block)
{
    if (block->ownsData)
        RADIR_FREE(block->label, block->data);
    RADIR_FREE(block->label, block);
}

bool BlockRecordQueue::Push(const void* record)
{
    if (m_ByteLimit != kUnlimited && uint64_t(m_ByteCount.load(std::memory_order_relaxed)) + m_RecordSize > m_ByteLimit)
        return false;
    if (m_Tail == nullptr)
    {
        m_Tail = CreateBlock();
        m_Head.store(m_Tail, std::memory_order_release);
    }
    int32_t write = m_Tail->writePosition.load(std::memory_order_relaxed);
    if (uint32_t(write) + m_RecordSize > m_Tail->size)
    {
        const int32_t rest = int32_t(m_Tail->size) - write;
        if (rest > 0)
        {
            // With 12-byte records in a 32-byte block, the third record finds 24 bytes written and
            // 8 left. Those 8 are marked as written because Front leaves a block only once its
            // read position reaches the block's size.
            m_Tail->writePosition.store(int32_t(m_Tail->size), std::memory_order_release);
            m_ByteCount.fetch_add(rest, std::memory_order_acq_rel);
        }
        Block* block = CreateBlock();
        // The link is the producer's last touch of the old block: once the consumer sees it, the
        // block may be freed.
        m_Tail->next.store(block, std::memory_order_release);
        m_Tail = block;
        write = 0;
    }
    std::memcpy(m_Tail->data + write, record, m_RecordSize);
    m_Tail->writePosition.store(write + int32_t(m_RecordSize), std::memory_order_release);
    m_ByteCount.fetch_add(int32_t(m_RecordSize), std::memory_order_acq_rel);
    return true;
}

const void* BlockRecordQueue::Front()
{
    for (;;)
    {
        Block* head = m_Head.load(std::memory_order_acquire);
        if (head == nullptr)
            return nullptr;
        const int32_t read = head->readPosition.load(std::memory_order_relaxed);
        const int32_t write = head->writePosition.load(std::memory_order_acquire);
        if (read < write)
        {
            if (uint32_t(read) + m_RecordSize <= head->size)
                return head->data + read;
            // The producer's skipped tail of this block.
            head->readPosition.store(write, std::memory_order_relaxed);
            m_ByteCount.fetch_sub(write - read, std::memory_order_acq_rel);
            continue;
        }
        // The block still has room, so the producer may yet write here and the consumer has to
        // stay.
        if (uint32_t(read) < head->size)
            return nullptr;
        Block* next = head->next.load(std::memory_order_acquire);
        if (next == nullptr)
            return nullptr;
        // Read completely and the producer has moved on: the block is the consumer's alone.
        m_Head.store(next, std::memory_order_release);
        DestroyBlock(head);
    }
}

void BlockRecordQueue::PopFront()
{
    // Front may move the head to a later block, so the head is loaded only after this call. On an
    // empty queue nothing changes.
    if (Front() == nullptr)
        return;
    Block* head = m_Head.load(std::memory_order_relaxed);
    head->readPosition.fetch_add(int32_t(m_RecordSize), std::memory_order_relaxed);
    m_ByteCount.fetch_sub(int32_t(m_RecordSize), std::memory_order_acq_rel);
}

int BlockRecordQueue::GetBlockCount() const
{
    int count = 0;
    for (Block* block = m_Head.load(std::memory_order_acquire); block != nullptr;
         block = block->next.load(std::memory_order_acquire))
        ++count;
    return count;
}

void BlockRecordQueue::FreeBlocks()
{
    Block* block = m_Head.exchange(nullptr, std::memory_order_acq_rel);
    while (block != nullptr)
    {
        Block* next = block->next.load(std::memory_order_relaxed);
        DestroyBlock(block);
        block = next;
    }
    // With no tail, the next Push creates a block and publishes it as the head again.
    m_Tail = nullptr;
    m_ByteCount.store(0, std::memory_order_release);
}
