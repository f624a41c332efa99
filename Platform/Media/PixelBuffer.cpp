#include "Platform/Media/PixelBuffer.h"

namespace
{
std::atomic<int> s_LivePixelBuffers {0};
constexpr int kMaxPixelBufferSide = 16384;
} // namespace

PixelBuffer* PixelBuffer::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kMaxPixelBufferSide || height > kMaxPixelBufferSide)
        return nullptr;
    return new PixelBuffer(width, height);
}

PixelBuffer::PixelBuffer(int width, int height)
    : m_Width(width)
    , m_Height(height)
    , m_Pixels(size_t(width) * size_t(height) * 4)
{
    s_LivePixelBuffers.fetch_add(1);
}

PixelBuffer::~PixelBuffer()
{
    s_LivePixelBuffers.fetch_sub(1);
}

void PixelBuffer::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

void PixelBuffer::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int PixelBuffer::LiveCount()
{
    return s_LivePixelBuffers.load();
}
