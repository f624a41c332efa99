#include "Runtime/Serialization/Archive/LzmaDecompressor.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace
{
constexpr size_t kPropertiesSize = 5;
// The largest dictionary of the encoder's presets. A progressive decoder does not know how much
// it will produce, so a header naming more (up to 4 GiB) is cut to this rather than allocated.
constexpr uint64_t kMaxStreamDictionary = 64u << 20;

void* LzmaAllocate(void*, size_t count, size_t size)
{
    if (size != 0 && count > std::numeric_limits<size_t>::max() / size)
        return nullptr;
    return MallocLabeled(count * size, 16, kMemFile, 0, __FILE__, __LINE__);
}

void LzmaFree(void*, void* pointer)
{
    if (pointer != nullptr)
        FreeLabeled(pointer, kMemFile);
}

const lzma_allocator kEngineAllocator = {LzmaAllocate, LzmaFree, nullptr};

struct LzmaStreamState
{
    lzma_stream stream;
    bool initialized;
};

// Sets up a raw LZMA1 decoder from the properties header (lc/lp/pb byte, little-endian
// dictionary size). A dictionary larger than everything that will be decoded is never used in
// full, so it is cut to `maxOutput`: a block of 128 KiB does not allocate the 8 MiB or 4 GiB
// window its header may name.
bool StartDecoder(lzma_stream& stream, const uint8_t* properties, uint64_t maxOutput)
{
    lzma_filter filters[2];
    filters[0].id = LZMA_FILTER_LZMA1;
    filters[0].options = nullptr;
    filters[1].id = LZMA_VLI_UNKNOWN;
    filters[1].options = nullptr;
    if (lzma_properties_decode(&filters[0], &kEngineAllocator, properties, kPropertiesSize) != LZMA_OK)
        return false;
    lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
    if (options->dict_size > maxOutput)
        options->dict_size = static_cast<uint32_t>(std::max<uint64_t>(maxOutput, LZMA_DICT_SIZE_MIN));
    stream = LZMA_STREAM_INIT;
    stream.allocator = &kEngineAllocator;
    lzma_ret result = lzma_raw_decoder(&stream, filters);
    kEngineAllocator.free(nullptr, filters[0].options);
    if (result != LZMA_OK)
    {
        lzma_end(&stream);
        return false;
    }
    return true;
}

// Decodes until the output is full, the end marker is met or the input runs dry.
bool DecodeInto(lzma_stream& stream, const uint8_t* source, size_t sourceLength, uint8_t* destination,
    size_t destinationLength, bool finish, size_t& consumed, size_t& produced)
{
    consumed = 0;
    produced = 0;
    while (produced < destinationLength)
    {
        stream.next_in = source + consumed;
        stream.avail_in = sourceLength - consumed;
        stream.next_out = destination + produced;
        stream.avail_out = destinationLength - produced;
        lzma_ret result = lzma_code(&stream, finish ? LZMA_FINISH : LZMA_RUN);
        size_t usedIn = sourceLength - consumed - stream.avail_in;
        size_t madeOut = destinationLength - produced - stream.avail_out;
        consumed += usedIn;
        produced += madeOut;
        if (result == LZMA_STREAM_END)
            break;
        if (result == LZMA_BUF_ERROR)
            break; // no progress possible: more input needed
        if (result != LZMA_OK)
            return false;
        if (usedIn == 0 && madeOut == 0)
            break;
    }
    return true;
}
} // namespace

bool LzmaDecompressor::Decompress(
    const void* source, size_t& sourceLength, void* destination, size_t& destinationLength) const
{
    if (sourceLength < kPropertiesSize)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    lzma_stream stream;
    if (!StartDecoder(stream, bytes, destinationLength))
        return false;
    size_t consumed = 0;
    size_t produced = 0;
    bool ok = DecodeInto(stream, bytes + kPropertiesSize, sourceLength - kPropertiesSize,
        static_cast<uint8_t*>(destination), destinationLength, false, consumed, produced);
    lzma_end(&stream);
    if (!ok)
        return false;
    sourceLength = consumed + kPropertiesSize;
    destinationLength = produced;
    return true;
}

bool LzmaDecompressor::CreateStreamState(void*& state) const
{
    LzmaStreamState* record = static_cast<LzmaStreamState*>(state);
    if (record == nullptr)
    {
        void* memory = MallocLabeled(sizeof(LzmaStreamState), 16, kMemFile, 0, __FILE__, __LINE__);
        if (memory == nullptr)
            return false;
        record = new (memory) LzmaStreamState();
        state = record;
    }
    else if (record->initialized)
    {
        lzma_end(&record->stream);
    }
    record->initialized = false;
    return true;
}

void LzmaDecompressor::DestroyStreamState(void* state) const
{
    LzmaStreamState* record = static_cast<LzmaStreamState*>(state);
    if (record == nullptr)
        return;
    if (record->initialized)
        lzma_end(&record->stream);
    record->~LzmaStreamState();
    FreeLabeled(record, kMemFile);
}

bool LzmaDecompressor::DecompressStream(void* state, const void* source, size_t& sourceLength, void* destination,
    size_t& destinationLength, bool finish) const
{
    LzmaStreamState* record = static_cast<LzmaStreamState*>(state);
    if (record == nullptr)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    size_t header = 0;
    if (!record->initialized)
    {
        if (sourceLength < kPropertiesSize || !StartDecoder(record->stream, bytes, kMaxStreamDictionary))
            return false;
        record->initialized = true;
        header = kPropertiesSize;
    }
    size_t consumed = 0;
    size_t produced = 0;
    if (!DecodeInto(record->stream, bytes + header, sourceLength - header, static_cast<uint8_t*>(destination),
            destinationLength, finish, consumed, produced))
        return false;
    sourceLength = consumed + header;
    destinationLength = produced;
    return true;
}
