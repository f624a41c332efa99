/*
 * Hands out frame buffers and recycles them through a process-wide pool. The last Release puts a
 * buffer into the pool, and Create takes back one of exactly the same width and height before it
 * allocates. A mutex guards the pool, while the reference and live counts are atomic; pooled
 * buffers do not count as live.
 */
#include "Platform/Media/PixelBuffer.h"

#include <mutex>
#include <vector>

namespace
{
std::atomic<int> s_LivePixelBuffers {0};
constexpr int kMaxPixelBufferSide = 16384;
constexpr size_t kPooledBuffers = 4;

// Released buffers kept for reuse, newest last; guarded by the mutex. Never destroyed: the
// buffers it holds stay reachable until the process ends, however late a release comes.
std::mutex s_PoolMutex;
std::vector<PixelBuffer*>& Pool()
{
    static auto* s_Pool = new std::vector<PixelBuffer*>();
    return *s_Pool;
}
} // namespace

PixelBuffer* PixelBuffer::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxPixelBufferSide || height > kMaxPixelBufferSide)
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(s_PoolMutex);
        std::vector<PixelBuffer*>& pool = Pool();
        for (auto it = pool.rbegin(); it != pool.rend(); ++it)
            if ((*it)->m_Width == width && (*it)->m_Height == height)
            {
                PixelBuffer* buffer = *it;
                // A reverse iterator's base lies one element further on, so the next one's base is
                // the match itself: index 2 for the last of 3 buffers.
                pool.erase(std::next(it).base());
                buffer->m_References.store(1);
                s_LivePixelBuffers.fetch_add(1);
                return buffer;
            }
    }
    return new PixelBuffer(width, height);
}

PixelBuffer::PixelBuffer(int width, int height)
    : m_Width(width)
    , m_Height(height)
    , m_Pixels(new uint8_t[size_t(width) * size_t(height) * 4])
{
    s_LivePixelBuffers.fetch_add(1);
}

PixelBuffer::~PixelBuffer() = default;

void PixelBuffer::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

void PixelBuffer::Release()
{
    // The acquire-release order makes other holders' writes visible to the last one before the
    // buffer is reused or deleted.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    s_LivePixelBuffers.fetch_sub(1);
    PixelBuffer* evicted = this;
    {
        std::lock_guard<std::mutex> lock(s_PoolMutex);
        std::vector<PixelBuffer*>& pool = Pool();
        pool.push_back(this);
        evicted = nullptr;
        // A fifth buffer pushes out the oldest, which is deleted once the lock is dropped.
        if (pool.size() > kPooledBuffers)
        {
            evicted = pool.front();
            pool.erase(pool.begin());
        }
    }
    delete evicted;
}

int PixelBuffer::LiveCount()
{
    return s_LivePixelBuffers.load();
}
