#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Sound banks: a header, the sample headers with their extra chunks, an optional name table and
// the data area, all little-endian. This parses a bank held in memory into its samples' facts and
// checks every offset, size and count against the bytes there are.
namespace AudioKit
{
enum SoundBankCodec : int
{
    kBankCodecPCM8 = 1,
    kBankCodecPCM16 = 2,
    kBankCodecPCMFloat = 5,
    kBankCodecIMAADPCM = 7,
    kBankCodecMPEG = 11,
    kBankCodecVorbis = 15,
};

enum SoundBankFlags : uint32_t
{
    kBankBigEndianPCM = 0x1,
    kBankPlatformDecoder = 0x2,
};

constexpr uint32_t kBankLayoutFlagBase = 0x10000000;

struct SoundBankSeekEntry
{
    uint32_t position; // sample at which decoding resumes
    uint32_t offset; // byte offset of the packet, prefix included, from the sample's data start
};

struct SoundBankSyncPoint
{
    uint32_t position;
    std::string name;
};

struct SoundBankSample
{
    uint32_t frequency = 0;
    int channels = 0;
    uint32_t lengthFrames = 0;
    uint32_t dataOffset = 0; // from the data area's start
    uint32_t dataSize = 0;
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    bool hasLoopChunk = false;
    uint32_t speakerMask = 0; // layout flag or channel mask, 0 for none
    std::string name;
    std::vector<SoundBankSyncPoint> syncPoints;
    // Vorbis samples.
    bool hasVorbisChunk = false;
    uint32_t vorbisKey = 0;
    size_t setupOffset = 0; // in the bank's bytes; size 0: no setup header
    uint32_t setupSize = 0;
    std::vector<SoundBankSeekEntry> seekTable;
};

struct SoundBankInfo
{
    uint32_t version = 0;
    int codec = 0;
    bool newerVorbisLayout = false;
    uint32_t flags = 0;
    uint32_t headerSize = 0;
    size_t dataStart = 0;
    uint32_t dataSize = 0;
    uint8_t reserved[8] = {};
    uint8_t hash[16] = {};
    int channels = 0; // the most of any sample
    std::vector<SoundBankSample> samples;
};

// Mode bits the parser looks at.
constexpr uint32_t kBankModeLowMemory = 0x8000000; // no names
constexpr uint32_t kBankModeUseInPlace = 0x10000000;
constexpr uint32_t kBankModeSoftwareOrStream = 0x40 | 0x80;
constexpr uint32_t kBankModeCompressedSample = 0x200;
constexpr uint32_t kBankModeStream = 0x80;

// Kit result: 0, or 19 (bad or cut bank), 25 (unsupported), 33 (a field out of its values),
// 44 (big-endian PCM in place), 77 (multichannel MPEG not as a stream).
int ParseSoundBank(const uint8_t* bytes, size_t size, uint32_t mode, SoundBankInfo& bank);

// The sample's data in the bank's bytes.
inline const uint8_t* SampleData(const uint8_t* bytes, const SoundBankInfo& bank, const SoundBankSample& sample)
{
    return bytes + bank.dataStart + sample.dataOffset;
}
} // namespace AudioKit
