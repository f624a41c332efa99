/*
 * Decodes a whole ASTC level through the astcenc library into a temporary image, then copies the
 * part that fits into the destination. Contexts sit in a process-wide table indexed by block width
 * and height. One lock guards their creation and a lock per slot guards decoding, so levels with
 * different block sizes can decode in parallel while equal sizes take turns.
 */
#include "Runtime/Image/Decoders/ASTCDecoder.h"

#include "Runtime/CoreServices/Containers/TempAllocGuard.h"
#include "Runtime/CoreServices/Logging/Console.h"

#include <astcenc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace
{
// One decode-only context per block size, made on first use and kept for the process (the
// set-up builds large tables). A context decodes one image at a time: its mutex is held for
// each decode.
struct AstcContextSlot
{
    // Set only after context is complete; a thread that reads true with acquire order also sees
    // the finished context.
    std::atomic<bool> ready{false};
    astcenc_context* context = nullptr;
    std::mutex decodeLock;
};

constexpr int32_t kAstcBlockSides[6] = {4, 5, 6, 8, 10, 12};
// Side pairs that ASTC does not define, such as 4x12, have a slot too; astcenc_config_init refuses
// them.
AstcContextSlot gAstcContexts[6][6];
std::mutex gAstcSetupLock;

int AstcSideIndex(int32_t side)
{
    for (int i = 0; i < 6; ++i)
        if (kAstcBlockSides[i] == side)
            return i;
    return -1;
}

AstcContextSlot* GetAstcContext(int32_t blockWidth, int32_t blockHeight)
{
    const int xi = AstcSideIndex(blockWidth);
    const int yi = AstcSideIndex(blockHeight);
    if (xi < 0 || yi < 0)
        return nullptr;
    AstcContextSlot& slot = gAstcContexts[xi][yi];
    if (!slot.ready.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(gAstcSetupLock);
        // Checked again under the lock, since another thread may have built the context while this
        // one waited.
        if (!slot.ready.load(std::memory_order_relaxed))
        {
            astcenc_config config;
            if (astcenc_config_init(ASTCENC_PRF_LDR, blockWidth, blockHeight, 1, ASTCENC_PRE_FASTEST,
                    ASTCENC_FLG_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS ||
                astcenc_context_alloc(&config, 1, &slot.context) != ASTCENC_SUCCESS)
            {
                ReportASTCInternalError(__FILE_NAME__, __LINE__);
                // ready stays false, so the next call for this block size tries the set-up again.
                return nullptr;
            }
            slot.ready.store(true, std::memory_order_release);
        }
    }
    return &slot;
}
} // namespace

void ReportASTCInternalError(const char* file, int line)
{
    PrintToConsole("ASTCenc: Internal error: File=%s Line=%d\n", file, line);
}

bool DecompressASTC(const uint8_t* blocks, size_t sourceBytes, int32_t width, int32_t height,
    int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination, int32_t blockWidth, int32_t blockHeight)
{
    // An empty level counts as success and leaves the destination untouched.
    if (width <= 0 || height <= 0)
        return true;
    AstcContextSlot* slot = GetAstcContext(blockWidth, blockHeight);
    if (slot == nullptr)
        return false;
    // Partial blocks at the edges count as whole ones: 10x10 pixels in 4x4 blocks need 3 * 3 * 16
    // = 144 bytes.
    const size_t needed = size_t((width + blockWidth - 1) / blockWidth) * ((height + blockHeight - 1) / blockHeight) * 16;
    // A short level is completed with zero blocks instead of being read past its end.
    TempAllocGuard padded(sourceBytes < needed ? needed : 0);
    if (sourceBytes < needed)
    {
        memset(padded.Get(), 0, needed);
        if (blocks != nullptr)
            memcpy(padded.Get(), blocks, sourceBytes);
        blocks = padded.As<uint8_t>();
    }
    TempAllocGuard decoded(size_t(width) * height * 4);
    void* slices[1] = {decoded.Get()};
    astcenc_image image = {static_cast<unsigned>(width), static_cast<unsigned>(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    astcenc_error status;
    {
        std::lock_guard<std::mutex> lock(slot->decodeLock);
        // The context was allocated for one thread, hence thread index 0.
        status = astcenc_decompress_image(slot->context, blocks, needed, &image, &identity, 0);
        // The context must be reset before it can take another image, so this happens under the
        // lock and also after a failed decode.
        astcenc_decompress_reset(slot->context);
    }
    if (status != ASTCENC_SUCCESS)
    {
        ReportASTCInternalError(__FILE_NAME__, __LINE__);
        return false;
    }
    const int32_t rows = std::min(height, destinationHeight);
    const size_t rowBytes = size_t(std::min(width, destinationWidth)) * 4;
    // The two strides differ: a level 5 pixels wide going into a destination 4 wide copies 16 of
    // each 20 source bytes.
    for (int32_t y = 0; y < rows; ++y)
        memcpy(destination + size_t(y) * destinationWidth * 4, decoded.As<uint8_t>() + size_t(y) * width * 4, rowBytes);
    return true;
}
