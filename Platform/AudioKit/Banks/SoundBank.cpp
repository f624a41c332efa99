/*
 * Parses a bank in one pass over its bytes: the fixed header first, then the sample headers with
 * their chained chunks, then the data ranges and last the names. The three area sizes read from
 * the header set the bounds that the later steps check against, so the header has to be accepted
 * before anything else is read. Chunks may replace values from a sample's packed header, which is
 * why the sample is validated after its last chunk. The first failure ends the parse and leaves
 * the result partly filled.
 */
#include "Platform/AudioKit/Banks/SoundBank.h"

#include "Platform/AudioKit/AudioKitTypes.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
namespace
{
constexpr size_t kBankHeaderSize = 60;
constexpr size_t kBankVariantHeaderSize = 64;
constexpr uint32_t kBankFrequencies[] = {4000, 8000, 11000, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
constexpr int kBankChannelCounts[] = {1, 2, 6, 8};
constexpr size_t kBankSyncEntrySize = 260;
constexpr size_t kBankNameMax = 256;
constexpr int kBankMPEGFrameRound = 576;
constexpr int kResultInPlace = 44;
constexpr int kResultMultichannelMPEG = 77;

uint32_t ReadBankU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint64_t ReadBankU64(const uint8_t* at)
{
    return uint64_t(ReadBankU32(at)) | uint64_t(ReadBankU32(at + 4)) << 32;
}

bool IsKnownCodec(int codec)
{
    return codec == kBankCodecPCM8 || codec == kBankCodecPCM16 || codec == kBankCodecPCMFloat
        || codec == kBankCodecIMAADPCM || codec == kBankCodecMPEG || codec == kBankCodecVorbis;
}

// Fills the bank-wide fields and the sizes of the three areas: sample headers, names, data. A
// wrong signature, version or codec gives kResultFormat, while sizes that do not fit the bytes
// give kResultFileBad.
int ReadBankHeader(const uint8_t* bytes, size_t size, SoundBankInfo& bank, uint32_t areas[3])
{
    if (size < 4 || std::memcmp(bytes, "FSB5", 4) != 0)
        return kResultFormat;
    if (size < kBankHeaderSize)
        return kResultFileBad;
    bank.version = ReadBankU32(bytes + 4);
    if (bank.version >= 2)
        return kResultFormat;
    if (static_cast<int32_t>(ReadBankU32(bytes + 8)) <= 0)
        return kResultFileBad;
    for (int i = 0; i < 3; ++i)
        areas[i] = ReadBankU32(bytes + 12 + 4 * i);
    bank.codec = static_cast<int>(ReadBankU32(bytes + 24));
    bank.newerVorbisLayout = ReadBankU32(bytes + 28) != 0;
    bank.flags = ReadBankU32(bytes + 32);
    // Summed in 64 bits, since three 32-bit sizes could wrap and pass the test below.
    const uint64_t areaTotal = uint64_t(areas[0]) + areas[1] + areas[2];
    if (areaTotal > size)
        return kResultFileBad;

    bank.headerSize = uint32_t(kBankHeaderSize);
    const uint8_t* identity = bytes + 36;
    // Here the size passed in decides the header's length, so it must be the bank's exact size.
    // With 1064 bytes and areas of 1000 in total, the header is 64 bytes and the identity fields
    // start at 40 instead of 36.
    if (bank.version == 0)
    {
        // The older header's size is what the areas leave of the bank.
        const uint64_t headerSize = size - areaTotal;
        if (headerSize < kBankHeaderSize)
            return kResultFileBad;
        bank.headerSize = uint32_t(std::min<uint64_t>(headerSize, UINT32_MAX));
        if (headerSize == kBankVariantHeaderSize)
            identity = bytes + 40; // an extra 32-bit field sits at 36
    }
    std::memcpy(bank.reserved, identity, sizeof(bank.reserved));
    std::memcpy(bank.hash, identity + 8, sizeof(bank.hash));
    // Matters for version 1, whose header is taken as 60 bytes without having been compared with
    // the room left by the areas.
    if (uint64_t(bank.headerSize) + areaTotal > size)
        return kResultFileBad;
    bank.dataStart = size_t(bank.headerSize) + areas[0] + areas[1];
    bank.dataSize = areas[2];
    return IsKnownCodec(bank.codec) ? kResultOK : kResultFormat;
}

// Reads the codec key, the seek table and, in the older layout, the place of the setup header. The
// newer layout has the key at 0 and seek entries from 8 to the chunk's end. The older one has the
// key at 4, both sizes at 8 and 12, then the seek table and the setup bytes.
int ReadVorbisChunk(const uint8_t* data, uint32_t chunkSize, size_t chunkOffset, bool newer, SoundBankSample& sample)
{
    sample.hasVorbisChunk = true;
    size_t seekAt = 0;
    uint32_t seekSize = 0;
    if (newer)
    {
        if (chunkSize < 8)
            return kResultInvalidData;
        sample.vorbisKey = ReadBankU32(data);
        seekAt = 8;
        seekSize = chunkSize - 8;
    }
    else
    {
        if (chunkSize < 16)
            return kResultInvalidData;
        sample.vorbisKey = ReadBankU32(data + 4);
        seekSize = ReadBankU32(data + 8);
        sample.setupSize = ReadBankU32(data + 12);
        seekAt = 16;
        // The subtraction cannot wrap, because chunks under 16 bytes were refused above.
        if (uint64_t(seekSize) + sample.setupSize > chunkSize - 16)
            return kResultFileBad;
        // Counted from the bank's first byte, not the chunk's: a chunk at 100 with a 24-byte seek
        // table has its setup at 140.
        sample.setupOffset = chunkOffset + 16 + seekSize;
    }
    if (seekSize % 8 != 0)
        return kResultFileBad;
    for (uint32_t at = 0; at < seekSize; at += 8)
        sample.seekTable.push_back({ReadBankU32(data + seekAt + at), ReadBankU32(data + seekAt + at + 4)});
    return kResultOK;
}

// Applies one chunk to the sample. The caller has checked that the chunk lies inside the header
// area, so only the size each type demands is tested here. An unknown type refuses the bank
// instead of being skipped.
int ReadChunk(const uint8_t* bytes, size_t chunkOffset, uint32_t type, uint32_t chunkSize, bool newerVorbis,
    SoundBankSample& sample)
{
    const uint8_t* data = bytes + chunkOffset;
    const auto exactly = [&](uint32_t wanted) { return chunkSize == wanted; };
    switch (type)
    {
    case 0: return exactly(4) ? kResultOK : kResultInvalidData;
    // Replaces the packed header's count, which can express only 1, 2, 6 or 8 channels.
    case 1:
        if (!exactly(1))
            return kResultInvalidData;
        sample.channels = data[0];
        return kResultOK;
    case 2:
        if (!exactly(4))
            return kResultInvalidData;
        sample.frequency = ReadBankU32(data);
        return kResultOK;
    case 3:
        if (!exactly(8))
            return kResultInvalidData;
        sample.hasLoopChunk = true;
        sample.loopStart = ReadBankU32(data);
        sample.loopEnd = ReadBankU32(data + 4);
        return kResultOK;
    case 4:
        if (chunkSize % kBankSyncEntrySize != 0)
            return kResultInvalidData;
        for (uint32_t at = 0; at < chunkSize; at += kBankSyncEntrySize)
        {
            const char* name = reinterpret_cast<const char*>(data + at + 4);
            // A name may fill its 256 bytes without a terminator, so the length is bounded.
            sample.syncPoints.push_back({ReadBankU32(data + at), std::string(name, strnlen(name, 256))});
        }
        return kResultOK;
    case 5:
        if (chunkSize % 4 != 0)
            return kResultInvalidData;
        for (uint32_t at = 0; at < chunkSize; at += 4)
            sample.syncPoints.push_back({ReadBankU32(data + at), std::string()});
        return kResultOK;
    case 8:
        if (!exactly(1))
            return kResultInvalidData;
        // Values 0, 1 and 2 give 0x10000000, 0x20000000 and 0x40000000. Others give 0, which lets
        // the parser choose a mask from the channel count.
        sample.speakerMask = data[0] <= 2 ? kBankLayoutFlagBase << data[0] : 0;
        return kResultOK;
    case 11: return ReadVorbisChunk(data, chunkSize, chunkOffset, newerVorbis, sample);
    default: return kResultFormat;
    }
}
} // namespace

int ParseSoundBank(const uint8_t* bytes, size_t size, uint32_t mode, SoundBankInfo& bank)
{
    bank = SoundBankInfo();
    uint32_t areas[3];
    if (const int result = ReadBankHeader(bytes, size, bank, areas))
        return result;
    const int count = static_cast<int32_t>(ReadBankU32(bytes + 8));
    if ((bank.flags & kBankPlatformDecoder) != 0 && (mode & kBankModeSoftwareOrStream) != 0)
        return kResultFormat;
    if ((bank.flags & kBankBigEndianPCM) != 0
        && (bank.codec == kBankCodecPCM16 || bank.codec == kBankCodecPCMFloat) && (mode & kBankModeUseInPlace) != 0)
        return kResultInPlace;

    // Every sample needs at least its 8-byte header in the area.
    const size_t headersStart = bank.headerSize;
    const size_t headersEnd = headersStart + areas[0];
    // Tested before the resize, so a huge count cannot cause a huge allocation: an 80-byte area
    // admits at most 10 samples.
    if (uint64_t(count) * 8 > areas[0])
        return kResultFileBad;
    bank.samples.resize(size_t(count));

    size_t at = headersStart;
    for (SoundBankSample& sample : bank.samples)
    {
        if (at + 8 > headersEnd)
            return kResultFileBad;
        // From the lowest bit: 1 bit for following chunks, 4 for the frequency index, 2 for the
        // channel index, 27 for the data offset in units of 32 bytes and 30 for the length in
        // frames. An offset field of 3 means byte 96.
        const uint64_t header = ReadBankU64(bytes + at);
        at += 8;
        const uint32_t frequencyIndex = uint32_t(header >> 1) & 0xF;
        if (frequencyIndex >= sizeof(kBankFrequencies) / sizeof(kBankFrequencies[0]))
            return kResultInvalidData;
        sample.frequency = kBankFrequencies[frequencyIndex];
        sample.channels = kBankChannelCounts[(header >> 5) & 0x3];
        sample.dataOffset = uint32_t(((header >> 7) & 0x7FFFFFF) * 32);
        sample.lengthFrames = uint32_t(header >> 34);

        bool more = (header & 1) != 0;
        while (more)
        {
            if (at + 4 > headersEnd)
                return kResultFileBad;
            // Bit 0 tells whether another chunk follows, the next 24 bits are the size and the top
            // 7 the type. The word 0x06000010 is a last chunk of type 3 with 8 bytes.
            const uint32_t chunk = ReadBankU32(bytes + at);
            at += 4;
            more = (chunk & 1) != 0;
            const uint32_t chunkSize = (chunk >> 1) & 0xFFFFFF;
            const uint32_t type = chunk >> 25;
            if (at + chunkSize > headersEnd)
                return kResultFileBad;
            if (const int result = ReadChunk(bytes, at, type, chunkSize, bank.newerVorbisLayout, sample))
                return result;
            at += chunkSize;
        }
        if (sample.channels < 1 || sample.frequency == 0)
            return kResultInvalidData;
        // An empty or reversed loop becomes one over the whole sample; loopEnd is the last frame,
        // not the one after it.
        if (sample.hasLoopChunk && sample.loopStart >= sample.loopEnd)
        {
            sample.loopStart = 0;
            sample.loopEnd = sample.lengthFrames > 0 ? sample.lengthFrames - 1 : 0;
        }
        if (!sample.hasLoopChunk)
            sample.loopEnd = sample.lengthFrames > 0 ? sample.lengthFrames - 1 : 0;
        // Rounds down to a multiple of 576, so a loop start of 1000 becomes 576.
        if (bank.codec == kBankCodecMPEG && sample.hasLoopChunk && (mode & kBankModeCompressedSample) != 0)
            sample.loopStart = sample.loopStart / kBankMPEGFrameRound * kBankMPEGFrameRound;
        // 63 sets the six lowest bits; 51 sets bits 0, 1, 4 and 5.
        if (sample.speakerMask == 0)
            sample.speakerMask = sample.channels == 6 ? 63 : sample.channels == 4 ? 51 : 0;
        if (bank.codec == kBankCodecMPEG && sample.channels > 2 && (mode & kBankModeStream) == 0)
            return kResultMultichannelMPEG;
        bank.channels = std::max(bank.channels, sample.channels);
    }

    // Data ranges: each sample up to the next one's offset, the last up to the area's end.
    for (size_t i = 0; i < bank.samples.size(); ++i)
    {
        SoundBankSample& sample = bank.samples[i];
        // Offsets 0, 96 and 160 in a 200-byte area give sizes 96, 64 and 40. This needs the
        // samples stored in order, so a descending offset is refused.
        const uint32_t end = i + 1 < bank.samples.size() ? bank.samples[i + 1].dataOffset : bank.dataSize;
        if (sample.dataOffset > end || end > bank.dataSize)
            return kResultFileBad;
        sample.dataSize = end - sample.dataOffset;
        for (const SoundBankSeekEntry& entry : sample.seekTable)
        {
            if (entry.offset > sample.dataSize)
                return kResultFileBad;
        }
    }

    const uint32_t nameTableSize = areas[1];
    if (nameTableSize != 0 && (mode & kBankModeLowMemory) == 0)
    {
        // The table opens with one 32-bit offset per sample, counted from the table's own start.
        const uint8_t* table = bytes + headersEnd;
        if (uint64_t(count) * 4 > nameTableSize)
            return kResultFileBad;
        for (size_t i = 0; i < bank.samples.size(); ++i)
        {
            const uint32_t offset = ReadBankU32(table + i * 4);
            if (offset >= nameTableSize)
                return kResultFileBad;
            const char* name = reinterpret_cast<const char*>(table + offset);
            // A name ends at its terminator, the table's end or 256 bytes, whichever comes first.
            const size_t room = std::min<size_t>(nameTableSize - offset, kBankNameMax);
            bank.samples[i].name.assign(name, strnlen(name, room));
        }
    }
    return kResultOK;
}
} // namespace AudioKit
