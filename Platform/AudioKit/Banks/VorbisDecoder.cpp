/*
 * Decodes Vorbis packets that are stored without an Ogg container, rebuilding the header packets
 * that libvorbis expects. Decoded setups live in a process-wide cache by key, counted by reference
 * and guarded by one mutex. A setup has to be acquired before a decoder seeks, because seeking
 * looks it up in the cache and keeps a pointer into it. Seeking then starts the libvorbis state,
 * which reading needs. The reference may be released only once the decoder is finished with it.
 */
#include "Platform/AudioKit/Banks/VorbisDecoder.h"

#include "Platform/AudioKit/AudioKitTypes.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace AudioKit
{
namespace
{
// Both prefixes begin with the packet's size, 32 bits in the older layout and 16 in the newer.
constexpr size_t kOlderPacketPrefix = 20;
constexpr size_t kNewerPacketPrefix = 2;

struct VorbisSetupEntry
{
    // Acquires not yet released; the entry is freed when this reaches 0.
    int references = 0;
    vorbis_info info;
};

// The setup cache: every bank's samples share decoded setups by key. Guarded by its mutex.
std::mutex gVorbisSetupLock;
std::map<uint32_t, VorbisSetupEntry*>& VorbisSetups()
{
    static std::map<uint32_t, VorbisSetupEntry*> setups;
    return setups;
}
// Counts setups decoded successfully. Cache hits leave it alone and releases do not lower it.
int gVorbisSetupDecodes = 0;

uint32_t ReadVorbisU32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Builds the 30-byte first Vorbis header from the sample's facts: type and name, version 0,
// channels, rate, three bit rates, block sizes and the framing bit.
std::vector<unsigned char> IdentificationHeader(int channels, uint32_t rate)
{
    std::vector<unsigned char> header = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, uint8_t(channels)};
    for (int i = 0; i < 4; ++i)
        header.push_back(uint8_t(rate >> (8 * i)));
    header.resize(header.size() + 12, 0); // bit rates: none given
    int shortLog = 0;
    int longLog = 0;
    while ((1 << shortLog) < kVorbisShortBlock)
        ++shortLog;
    while ((1 << longLog) < kVorbisLongBlock)
        ++longLog;
    // Both block sizes are stored as powers of two, the short one in the low nibble. Sizes of 256
    // and 2048, for instance, would give 8 and 11, packed as 0xB8.
    header.push_back(uint8_t(shortLog | longLog << 4));
    header.push_back(1); // framing
    return header;
}

// libvorbis wants a comment header between the other two. The eight zero bytes are the vendor
// string's length and the comment count.
std::vector<unsigned char> EmptyCommentHeader()
{
    std::vector<unsigned char> header = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    header.resize(header.size() + 8, 0); // no vendor, no comments
    header.push_back(1);
    return header;
}

// The packet only points at the bytes, so they must outlive its use. The cast is there because
// ogg_packet has no const pointer. A granule position of -1 means that none is known.
ogg_packet MakePacket(const unsigned char* bytes, size_t size, bool first, int64_t number)
{
    ogg_packet packet {};
    packet.packet = const_cast<unsigned char*>(bytes);
    packet.bytes = long(size);
    packet.b_o_s = first ? 1 : 0;
    packet.granulepos = -1;
    packet.packetno = number;
    return packet;
}

// Feeds the three headers in the order libvorbis requires: identification, comment, setup. After a
// failure info owns nothing, so the caller can simply drop it.
int DecodeSetup(const uint8_t* setup, uint32_t size, int channels, uint32_t rate, vorbis_info& info)
{
    if (size < 7 || setup[0] != 5 || std::memcmp(setup + 1, "vorbis", 6) != 0)
        return kResultFormat;
    vorbis_info_init(&info);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    const std::vector<unsigned char> identification = IdentificationHeader(channels, rate);
    const std::vector<unsigned char> comments = EmptyCommentHeader();
    // The identification header has to be marked as the beginning of the stream, or libvorbis
    // refuses it.
    ogg_packet packet = MakePacket(identification.data(), identification.size(), true, 0);
    int result = vorbis_synthesis_headerin(&info, &comment, &packet);
    packet = MakePacket(comments.data(), comments.size(), false, 1);
    if (result == 0)
        result = vorbis_synthesis_headerin(&info, &comment, &packet);
    packet = MakePacket(setup, size, false, 2);
    if (result == 0)
        result = vorbis_synthesis_headerin(&info, &comment, &packet);
    vorbis_comment_clear(&comment);
    if (result != 0)
    {
        vorbis_info_clear(&info);
        return kResultFileBad;
    }
    return kResultOK;
}
} // namespace

int VorbisSetupDecodeCount()
{
    std::lock_guard<std::mutex> lock(gVorbisSetupLock);
    return gVorbisSetupDecodes;
}

// Takes a reference on the sample's setup, decoding it when the key is new. `referenced` becomes
// true exactly when a matching ReleaseVorbisSetup is owed; an older sample without setup bytes
// succeeds with it false.
int AcquireVorbisSetup(
    const uint8_t* bankBytes, const SoundBankInfo& bank, const SoundBankSample& sample, bool& referenced)
{
    referenced = false;
    // Held through the decoding too, so two threads asking for the same new key cannot both decode
    // and insert it.
    std::lock_guard<std::mutex> lock(gVorbisSetupLock);
    std::map<uint32_t, VorbisSetupEntry*>& setups = VorbisSetups();
    const auto found = setups.find(sample.vorbisKey);
    if (found != setups.end())
    {
        ++found->second->references;
        referenced = true;
        return kResultOK;
    }
    // The newer layout carries no setup bytes, so its key must already be cached.
    if (bank.newerVorbisLayout)
        return kResultInvalidData;
    if (sample.setupSize == 0)
        return kResultOK;
    VorbisSetupEntry* entry = new VorbisSetupEntry();
    const int result = DecodeSetup(
        bankBytes + sample.setupOffset, sample.setupSize, sample.channels, sample.frequency, entry->info);
    if (result != kResultOK)
    {
        delete entry;
        return result;
    }
    ++gVorbisSetupDecodes;
    entry->references = 1;
    setups[sample.vorbisKey] = entry;
    referenced = true;
    return kResultOK;
}

// Gives one reference back. The last one frees the setup, after which a pointer that Seek took
// from the cache is no longer valid. An unknown key gives kResultInvalidData.
int ReleaseVorbisSetup(uint32_t key)
{
    std::lock_guard<std::mutex> lock(gVorbisSetupLock);
    std::map<uint32_t, VorbisSetupEntry*>& setups = VorbisSetups();
    const auto found = setups.find(key);
    if (found == setups.end())
        return kResultInvalidData;
    if (--found->second->references == 0)
    {
        vorbis_info_clear(&found->second->info);
        delete found->second;
        setups.erase(found);
    }
    return kResultOK;
}

// The libvorbis objects of one decoder. `started` tells whether dsp and block are initialized, so
// Stop can be called at any time and repeated. `info` belongs to the setup cache and is not freed
// here.
struct VorbisSampleDecoder::State
{
    vorbis_info* info = nullptr;
    vorbis_dsp_state dsp {};
    vorbis_block block {};
    bool started = false;
    // Numbers 0 to 2 belong to the three header packets.
    int64_t packetNumber = 3;

    ~State() { Stop(); }
    void Stop()
    {
        if (!started)
            return;
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        started = false;
    }
};

// Keeps a pointer into the bank's bytes, which must stay in place while the decoder lives. No
// decoding state is started until Seek.
VorbisSampleDecoder::VorbisSampleDecoder(const uint8_t* bankBytes, const SoundBankInfo& bank, const SoundBankSample& sample)
    : m_Data(SampleData(bankBytes, bank, sample))
    , m_DataSize(sample.dataSize)
    , m_Bank(bank)
    , m_Sample(sample)
    , m_State(new State())
{
}

VorbisSampleDecoder::~VorbisSampleDecoder() = default;

// Steps over one length-prefixed packet. The cursor moves only on success, and `start` reports
// where the prefix began so that Seek can return to it. A packet cut off by the data's end counts
// as the end, while a size above kVorbisMaxPacket is an error.
int VorbisSampleDecoder::NextPacket(const uint8_t*& packet, uint32_t& size, size_t& start)
{
    start = m_Cursor;
    const size_t prefix = m_Bank.newerVorbisLayout ? kNewerPacketPrefix : kOlderPacketPrefix;
    if (m_Cursor + prefix > m_DataSize)
        return kResultFileEOF;
    size = m_Bank.newerVorbisLayout ? uint32_t(m_Data[m_Cursor] | m_Data[m_Cursor + 1] << 8)
                                    : ReadVorbisU32(m_Data + m_Cursor);
    if (size > kVorbisMaxPacket)
        return kResultInvalidData;
    if (m_Cursor + prefix + size > m_DataSize)
        return kResultFileEOF;
    packet = m_Data + m_Cursor + prefix;
    m_Cursor += prefix + size;
    return kResultOK;
}

// Decodes a packet into the block and overlaps it into the running output. The first packet after
// a start yields no frames, because it has nothing to overlap with.
int VorbisSampleDecoder::Feed(const uint8_t* packet, uint32_t size)
{
    ogg_packet op = MakePacket(packet, size, false, m_State->packetNumber++);
    if (vorbis_synthesis(&m_State->block, &op) != 0 || vorbis_synthesis_blockin(&m_State->dsp, &m_State->block) != 0)
        return kResultFileBad;
    return kResultOK;
}

// Moves up to `frames` finished frames out as interleaved 16-bit samples and advances the
// position. A null `out` drops them instead.
uint32_t VorbisSampleDecoder::TakeDecoded(int16_t* out, uint32_t frames)
{
    float** pcm = nullptr;
    const int available = vorbis_synthesis_pcmout(&m_State->dsp, &pcm);
    const uint32_t count = std::min<uint32_t>(uint32_t(std::max(available, 0)), frames);
    const int channels = m_State->info->channels;
    for (uint32_t i = 0; i < count && out != nullptr; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            // As libvorbisfile hands out 16-bit samples: scaled, rounded, clipped.
            const long value = std::lrint(pcm[c][i] * 32768.0f);
            out[size_t(i) * size_t(channels) + size_t(c)] = int16_t(std::clamp<long>(value, -32768, 32767));
        }
    }
    // Tells libvorbis how many frames were used; the rest stay pending for the next call.
    vorbis_synthesis_read(&m_State->dsp, int(count));
    m_Position += count;
    return count;
}

// Restarts decoding so that the next Read begins at frame t. It jumps by the seek table, walks
// packet sizes without decoding, primes the decoder with one packet and decodes the remaining
// frames into a scratch buffer. If the data ends before t it still succeeds, and later reads
// produce nothing.
int VorbisSampleDecoder::Seek(uint32_t t)
{
    {
        // The lock covers the lookup alone. The pointer is used long after it is released, so the
        // caller's reference is what keeps the setup alive.
        std::lock_guard<std::mutex> lock(gVorbisSetupLock);
        const auto found = VorbisSetups().find(m_Sample.vorbisKey);
        if (found == VorbisSetups().end())
            return kResultInvalidData;
        m_State->info = &found->second->info;
    }
    // An earlier seek may have left a running state, which must be freed before it is initialized
    // again.
    m_State->Stop();
    if (vorbis_synthesis_init(&m_State->dsp, m_State->info) != 0)
        return kResultFileBad;
    vorbis_block_init(&m_State->dsp, &m_State->block);
    m_State->started = true;

    // Where to start: the seek entry of the second t falls in, else the data start.
    m_Cursor = 0;
    uint64_t position = 0;
    const uint32_t rate = m_Sample.frequency;
    if (t > rate)
    {
        // Entry 0 serves the second that begins at frame `rate`. At 44100 Hz, t = 100000 lies in
        // second 2 and uses entry 1; the first second has no entry and starts at the data's
        // beginning.
        const size_t entry = t / rate - 1;
        if (entry < m_Sample.seekTable.size())
        {
            m_Cursor = m_Sample.seekTable[entry].offset;
            position = m_Sample.seekTable[entry].position;
        }
    }
    // Walk packet sizes up to the one that would overshoot t. Only the packet before that one
    // is decoded: a Vorbis decoder needs the previous block alone to resume, and what the walked
    // packets would produce is dropped anyway.
    int previousBlock = 0;
    // The first packet walked only primes the overlap, so it does not advance the position.
    bool first = true;
    const uint8_t* previousPacket = nullptr;
    uint32_t previousSize = 0;
    while (true)
    {
        const uint8_t* packet = nullptr;
        uint32_t size = 0;
        size_t start = 0;
        const int result = NextPacket(packet, size, start);
        if (result == kResultInvalidData)
            return result;
        if (result != kResultOK)
            break;
        ogg_packet op = MakePacket(packet, size, false, 0);
        const long block = vorbis_packet_blocksize(m_State->info, &op);
        if (block <= 0)
            continue;
        // Two neighbouring blocks overlap to give a quarter of each in frames: 256 followed by
        // 2048 gives 576.
        const uint64_t after = first ? position : position + uint64_t(previousBlock + block) / 4;
        // Stops while a following long block could still reach t. If blocks and kVorbisLongBlock
        // were 2048 and t 5000, the fifth packet gives 4096 + 1024 and stops the walk: the
        // position is 3072, the fourth packet primes the decoder and 1928 frames are dropped.
        if (after + uint64_t(block + kVorbisLongBlock) / 4 >= t)
        {
            m_Cursor = start;
            break;
        }
        position = after;
        previousBlock = int(block);
        previousPacket = packet;
        previousSize = size;
        first = false;
    }
    if (previousPacket != nullptr)
    {
        if (Feed(previousPacket, previousSize) != kResultOK)
            return kResultFileBad;
        float** discard = nullptr;
        // Clears anything the priming packet made available, so that the output starts exactly at
        // `position`.
        vorbis_synthesis_read(&m_State->dsp, std::max(vorbis_synthesis_pcmout(&m_State->dsp, &discard), 0));
    }
    m_Position = position;
    // Decode forward from there, dropping frames until t.
    std::vector<int16_t> scratch(4096 * size_t(m_State->info->channels));
    while (m_Position < t)
    {
        uint32_t produced = 0;
        // Never asks for frames past t, as those belong to the caller's next Read.
        const uint32_t wanted = uint32_t(std::min<uint64_t>(t - m_Position, 4096));
        if (const int result = Read(scratch.data(), wanted, produced))
            return result;
        if (produced == 0)
            break;
    }
    return kResultOK;
}

// Alternates between taking finished frames and feeding the next packet until the request is met.
// At the data's end it succeeds with fewer frames, so `produced` of 0 for a nonzero request means
// nothing is left. `out` is as wide as the setup's channel count.
int VorbisSampleDecoder::Read(int16_t* out, uint32_t frames, uint32_t& produced)
{
    produced = 0;
    if (!m_State->started)
        return kResultInvalidData;
    const int channels = m_State->info->channels;
    while (produced < frames)
    {
        const uint32_t taken = TakeDecoded(out + size_t(produced) * size_t(channels), frames - produced);
        produced += taken;
        if (produced == frames)
            break;
        // Asks again before feeding, so that a new packet goes in only once the pending frames are
        // used up.
        if (taken != 0)
            continue;
        const uint8_t* packet = nullptr;
        uint32_t size = 0;
        size_t start = 0;
        const int result = NextPacket(packet, size, start);
        if (result == kResultInvalidData)
            return result;
        if (result != kResultOK)
            break;
        if (Feed(packet, size) != kResultOK)
            return kResultFileBad;
    }
    return kResultOK;
}

// Decodes a whole sample from its start in blocks of up to 4096 frames. It takes no setup
// reference itself, so without a cached setup the seek fails with kResultInvalidData.
int DecodeVorbisSample(
    const uint8_t* bankBytes, const SoundBankInfo& bank, const SoundBankSample& sample, int outChannels, float* out)
{
    VorbisSampleDecoder decoder(bankBytes, bank, sample);
    if (const int result = decoder.Seek(0))
        return result;
    std::vector<int16_t> block(4096 * size_t(sample.channels));
    uint32_t done = 0;
    while (done < sample.lengthFrames)
    {
        uint32_t produced = 0;
        const uint32_t wanted = std::min<uint32_t>(4096, sample.lengthFrames - done);
        if (const int result = decoder.Read(block.data(), wanted, produced))
            return result;
        for (uint32_t i = 0; i < produced; ++i)
        {
            // Writes only the channels that both sides have; further output channels keep what the
            // caller put there.
            for (int c = 0; c < std::min(sample.channels, outChannels); ++c)
                out[size_t(done + i) * size_t(outChannels) + size_t(c)]
                    = float(block[size_t(i) * size_t(sample.channels) + size_t(c)]) / 32768.0f;
        }
        done += produced;
        // The data ended before lengthFrames; what remains of the output is left untouched.
        if (produced == 0)
            break;
    }
    return kResultOK;
}
} // namespace AudioKit
