/*
 * Grows the covered texels of a four-byte image into its empty surroundings and then halves its
 * size. PostProcessGIImage either copies the image or hands it to DilateAndDownsample, which runs
 * the dilation passes between two scratch buffers and shrinks the result in place. Alpha serves as
 * coverage throughout, zero meaning empty. An optional chart map keeps colour from spreading
 * between charts.
 */
#include "Runtime/GlobalIllumination/GIImageProcessing.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>
#include <utility>

namespace
{
// Scratch images up to this size (both buffers) stay on the stack.
constexpr size_t kStackScratchBytes = 16 * 1024;

// Lists the texel itself and its neighbours inside the image: 9 in the middle, 4 in a corner of a
// larger image. The array must hold 9 entries.
int CollectNeighbours(int x, int y, int width, int height, int64_t* neighbours)
{
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < width && ny < height)
                neighbours[count++] = int64_t(ny) * width + nx;
        }
    return count;
}

void FillTexel(const uint8_t* source, uint8_t* target, int64_t centre, const int64_t* neighbours, int count,
    const int32_t* chartMap)
{
    float sums[3] = {0.0f, 0.0f, 0.0f};
    float weights = 0.0f;
    int covered = 0;
    for (int i = 0; i < count; ++i)
    {
        const int64_t index = neighbours[i];
        // A texel takes colour from its own chart only, so adjacent charts do not bleed into each
        // other.
        if (chartMap != nullptr && chartMap[index] != chartMap[centre])
            continue;
        const uint8_t* texel = source + index * 4;
        if (texel[3] == 0)
            continue;
        const float weight = float(texel[3]) / 255.0f;
        for (int channel = 0; channel < 3; ++channel)
            sums[channel] += float(texel[channel]) / 255.0f * weight;
        weights += weight;
        ++covered;
    }
    // The target texel is left as it was; this also avoids dividing by a zero weight.
    if (covered == 0)
        return;
    uint8_t* out = target + centre * 4;
    const float inverseWeight = 1.0f / weights;
    // Colours are weighted by alpha, and alpha is averaged over the covered texels alone. Red 200
    // at alpha 255 and red 100 at alpha 85 give about 175, with alpha about 170.
    for (int channel = 0; channel < 3; ++channel)
        out[channel] = uint8_t(int(sums[channel] * inverseWeight * 255.0f));
    out[3] = uint8_t(int(weights * (1.0f / float(covered)) * 255.0f));
}
} // namespace

void SwizzleARGBToRGBA(uint8_t* image, int64_t texelCount)
{
    for (int64_t i = 0; i < texelCount; ++i, image += 4)
    {
        // Alpha is saved first because the shift overwrites it: bytes 10, 20, 30, 40 become 20,
        // 30, 40, 10.
        const uint8_t alpha = image[0];
        image[0] = image[1];
        image[1] = image[2];
        image[2] = image[3];
        image[3] = alpha;
    }
}

void FillTexelFromNeighbours(
    const uint8_t* source, uint8_t* target, int64_t centre, const int64_t* neighbours, int count)
{
    FillTexel(source, target, centre, neighbours, count, nullptr);
}

void FillTexelFromChartNeighbours(const uint8_t* source, uint8_t* target, int64_t centre, const int64_t* neighbours,
    int count, const int32_t* chartMap)
{
    FillTexel(source, target, centre, neighbours, count, chartMap);
}

// Source and target must be different buffers. Otherwise texels filled early in the pass would
// feed later ones, and coverage would grow by more than one texel per pass.
void DilateImagePass(const uint8_t* source, uint8_t* target, int width, int height, const int32_t* chartMap)
{
    int64_t neighbours[9];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int64_t index = int64_t(y) * width + x;
            if (source[index * 4 + 3] != 0)
            {
                std::memcpy(target + index * 4, source + index * 4, 4);
                continue;
            }
            const int count = CollectNeighbours(x, y, width, height, neighbours);
            if (chartMap != nullptr)
                FillTexelFromChartNeighbours(source, target, index, neighbours, count, chartMap);
            else
                FillTexelFromNeighbours(source, target, index, neighbours, count);
        }
}

// Averages blocks of 2 x 2 in place, which works because output is written no further along than
// the block being read. An odd last row or column is dropped, and averages round down.
void DownsampleImage2x2(uint8_t* image, int width, int height)
{
    const int outWidth = width / 2;
    const int outHeight = height / 2;
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x)
        {
            const uint8_t* top = image + (int64_t(2 * y) * width + 2 * x) * 4;
            const uint8_t* bottom = top + int64_t(width) * 4;
            uint8_t* out = image + (int64_t(y) * outWidth + x) * 4;
            for (int channel = 0; channel < 4; ++channel)
                out[channel]
                    = uint8_t((unsigned(top[channel]) + top[channel + 4] + bottom[channel] + bottom[channel + 4]) >> 2);
        }
}

bool DilateAndDownsample(const uint8_t* image, int width, int height, int downsampleCount, int passes,
    uint8_t* destination, const int32_t* chartMap)
{
    const size_t bytes = size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0) * 4;
    alignas(16) uint8_t stack[kStackScratchBytes];
    uint8_t* heap = nullptr;
    uint8_t* first = stack;
    // Both buffers must fit: 64 x 32 texels need 2 * 8192 = 16384 bytes and just stay on the
    // stack.
    if (2 * bytes > sizeof(stack))
    {
        heap = static_cast<uint8_t*>(MallocLabeled(2 * bytes, 16, kMemTempAlloc, 0, "", __LINE__));
        if (heap == nullptr)
            return false;
        first = heap;
    }
    uint8_t* second = first + bytes;
    // Dilation skips texels with no covered neighbour, so without this they would keep stray
    // scratch contents.
    std::memset(second, 0, bytes);
    std::memcpy(first, image, bytes);
    for (int pass = 0; pass < passes; ++pass)
    {
        DilateImagePass(first, second, width, height, chartMap);
        // After the swap the newest result is in the first buffer, where the next pass and the
        // downsampling expect it.
        std::swap(first, second);
    }
    for (int step = 0; step < downsampleCount; ++step)
    {
        DownsampleImage2x2(first, width, height);
        width /= 2;
        height /= 2;
    }
    // Width and height are the reduced ones by now, so the destination needs room for just the
    // final size.
    std::memcpy(destination, first, size_t(width) * size_t(height) * 4);
    if (heap != nullptr)
        FreeLabeled(heap, kMemTempAlloc);
    return true;
}

// Without post-processing the downsample count is ignored too, so the destination must then hold
// the full-size image. False means the scratch allocation failed and nothing was written.
bool PostProcessGIImage(const uint8_t* image, int width, int height, uint8_t* destination, int downsampleCount,
    int passes, bool postProcess, const int32_t* chartMap)
{
    if (!postProcess)
    {
        std::memcpy(destination, image, size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0) * 4);
        return true;
    }
    return DilateAndDownsample(image, width, height, downsampleCount, passes, destination, chartMap);
}
