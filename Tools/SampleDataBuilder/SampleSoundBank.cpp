/*
 * Makes sine tones and packs them as FSB5 sound banks of one sample each, in PCM16 or Vorbis.
 * Samples come from SineAt, PCM16Bank and VorbisBank encode them, OneSampleBank puts the header in
 * front, and WriteBanks joins the banks into one file and records where each begins.
 * CreateSampleToneClip then points an audio clip at such a range, so a tone and its range have to
 * be kept paired by position.
 */
#include "Tools/SampleDataBuilder/SampleSoundBank.h"

#include "Runtime/Audio/clip/AudioClip.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace
{
constexpr uint32_t kSampleBankFrequencyIndex44100 = 8;
constexpr uint32_t kSampleBankCodecPCM16 = 2;
constexpr uint32_t kSampleBankCodecVorbis = 15;
constexpr uint32_t kSampleBankVorbisChunk = 11;
constexpr float kSampleVorbisQuality = 0.4f;
constexpr size_t kSampleBankAlignment = 32;

// Lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void PutBank32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

double SineAt(uint32_t frame, double frequency = kSampleSoundBankFrequency)
{
    // The phase is computed from the frame number and not summed up step by step, so rounding
    // errors do not grow along the tone.
    return kSampleSoundBankAmplitude * std::sin(2.0 * std::numbers::pi * frequency * frame / kSampleSoundBankRate);
}

// One sample of one or two channels at 44.1 kHz, `frames` long, with its chunk (if any), then the
// data.
std::vector<uint8_t> OneSampleBank(uint32_t codec, uint32_t frames, const std::vector<uint8_t>& chunk,
    const std::vector<uint8_t>& data, uint32_t channels = 1)
{
    // Bit 0 says whether a chunk follows, bits 1 to 4 hold the frequency index, bit 5 is set for
    // two channels and the frame count starts at bit 34. For 44100 mono frames without a chunk the
    // low word is 16 and the high word 44100 << 2 = 176400.
    const uint64_t header = uint64_t(chunk.empty() ? 0 : 1) | uint64_t(kSampleBankFrequencyIndex44100) << 1
        | uint64_t(channels == 2 ? 1 : 0) << 5 | uint64_t(frames) << 34;
    std::vector<uint8_t> headers;
    PutBank32(headers, uint32_t(header));
    PutBank32(headers, uint32_t(header >> 32));
    if (!chunk.empty())
    {
        // The chunk's size starts at bit 1 and its type at bit 25. Bit 0 stays zero because no
        // further chunk follows.
        PutBank32(headers, uint32_t(chunk.size()) << 1 | kSampleBankVorbisChunk << 25);
        headers.insert(headers.end(), chunk.begin(), chunk.end());
    }
    std::vector<uint8_t> bank = {'F', 'S', 'B', '5'};
    PutBank32(bank, 1); // version
    PutBank32(bank, 1); // samples
    PutBank32(bank, uint32_t(headers.size()));
    PutBank32(bank, 0); // no names
    PutBank32(bank, uint32_t(data.size()));
    PutBank32(bank, codec);
    PutBank32(bank, 0); // the older Vorbis layout
    PutBank32(bank, 0); // flags
    // The nine words so far take 36 bytes; these 24 zeros bring the fixed header to 60, after
    // which the sample headers begin.
    bank.resize(bank.size() + 24, 0); // reserved and hash
    bank.insert(bank.end(), headers.begin(), headers.end());
    bank.insert(bank.end(), data.begin(), data.end());
    return bank;
}

// The same sine on every channel, interleaved.
std::vector<uint8_t> PCM16Bank(uint32_t channels, const SampleTone& tone = {kSampleSoundBankFrequency, 1.0})
{
    std::vector<uint8_t> data;
    const uint32_t frames = uint32_t(std::lrint(tone.seconds * kSampleSoundBankRate));
    for (uint32_t i = 0; i < frames; ++i)
    {
        // Goes through int16_t first so that negative values keep their two's complement bits: -1
        // becomes FF FF. The amplitude must not exceed 1, or the value no longer fits into 16
        // bits.
        const uint16_t sample = uint16_t(int16_t(std::lrint(SineAt(i, tone.frequency) * 32767.0)));
        for (uint32_t c = 0; c < channels; ++c)
        {
            data.push_back(uint8_t(sample));
            data.push_back(uint8_t(sample >> 8));
        }
    }
    return OneSampleBank(kSampleBankCodecPCM16, frames, {}, data, channels);
}

// libvorbisenc's packets straight into the bank: the setup header into the chunk, the audio
// packets behind 20-byte prefixes, one seek entry (the sample is one second long, so none is ever
// used, but the table's form is kept).
std::vector<uint8_t> VorbisBank()
{
    vorbis_info info;
    vorbis_info_init(&info);
    // An empty vector tells the caller that the encoder did not accept these settings.
    if (vorbis_encode_init_vbr(&info, 1, kSampleSoundBankRate, kSampleVorbisQuality) != 0)
        return {};
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet setupPacket;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &setupPacket);
    // Copied at once, because the packet's memory belongs to the encoder state and is gone after
    // vorbis_dsp_clear.
    const std::vector<uint8_t> setup(setupPacket.packet, setupPacket.packet + setupPacket.bytes);

    std::vector<uint8_t> data;
    const auto drain = [&]
    {
        // Takes every block that is ready through analysis and bitrate management, then appends
        // the packets this yields. It runs after each vorbis_analysis_wrote.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                // The size word and 16 zero bytes form the prefix, so a packet of 50 bytes takes
                // 70 in the bank.
                PutBank32(data, uint32_t(packet.bytes));
                data.resize(data.size() + 16, 0);
                data.insert(data.end(), packet.packet, packet.packet + packet.bytes);
            }
        }
    };
    const uint32_t frames = uint32_t(kSampleSoundBankRate);
    float** buffer = vorbis_analysis_buffer(&dsp, int(frames));
    for (uint32_t i = 0; i < frames; ++i)
        buffer[0][i] = float(SineAt(i));
    vorbis_analysis_wrote(&dsp, int(frames));
    drain();
    // A count of zero marks the end of the input. Only then does the encoder release its last
    // blocks, so without this call and the second drain the end of the tone would be missing.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // Taken down in reverse order of creation: the block refers to the encoder state, and the
    // state to the info.
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    std::vector<uint8_t> chunk;
    PutBank32(chunk, 0);
    PutBank32(chunk, kSampleVorbisSetupKey);
    // The table's size in bytes: its one entry is the two zero words that follow the setup size.
    PutBank32(chunk, 8); // one seek entry
    PutBank32(chunk, uint32_t(setup.size()));
    PutBank32(chunk, 0); // position 0
    PutBank32(chunk, 0); // at the data start
    chunk.insert(chunk.end(), setup.begin(), setup.end());
    return OneSampleBank(kSampleBankCodecVorbis, frames, chunk, data);
}

// The banks one after the other, each at an aligned offset.
bool WriteBanks(
    const std::string& path, const std::vector<std::vector<uint8_t>>& banks, std::vector<SampleSoundBankRange>& ranges)
{
    std::vector<uint8_t> file;
    ranges.clear();
    for (const std::vector<uint8_t>& bank : banks)
    {
        // Rounds the end of the file up to the next multiple of 32, so 100 becomes 128 while 0 and
        // 64 stay. The padding lies before a bank and is not part of any recorded size.
        file.resize((file.size() + kSampleBankAlignment - 1) / kSampleBankAlignment * kSampleBankAlignment, 0);
        ranges.push_back({file.size(), bank.size()});
        file.insert(file.end(), bank.begin(), bank.end());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}
} // namespace

bool WriteSampleSoundBanks(const std::string& path, std::vector<SampleSoundBankRange>* ranges)
{
    const std::vector<uint8_t> vorbis = VorbisBank();
    if (vorbis.empty())
        return false;
    // The ranges are collected locally, so the caller's vector stays untouched on failure. They
    // come in the order of the list below: mono PCM, Vorbis, stereo PCM.
    std::vector<SampleSoundBankRange> written;
    if (!WriteBanks(path, {PCM16Bank(1), vorbis, PCM16Bank(2)}, written))
        return false;
    if (ranges != nullptr)
        *ranges = written;
    return true;
}

bool WriteSampleToneBanks(
    const std::string& path, const std::vector<SampleTone>& tones, std::vector<SampleSoundBankRange>& ranges)
{
    std::vector<std::vector<uint8_t>> banks;
    // One bank per tone in the same order, so ranges[i] belongs to tones[i].
    for (const SampleTone& tone : tones)
        banks.push_back(PCM16Bank(1, tone));
    return WriteBanks(path, banks, ranges);
}

std::vector<SampleTone> SampleGameTones()
{
    // The position in this list is also the position of the tone's range. Interface tone i is at 2
    // + i, and the menus' music follows the last of them; inserting a tone shifts everything
    // behind it.
    std::vector<SampleTone> tones {kSampleMusicTone, kSampleJumpTone};
    for (int i = 0; i < kSampleUiToneCount; ++i)
        tones.push_back(SampleUiTone(i));
    tones.push_back(kSampleMenuMusicTone);
    tones.push_back(kSampleJingleTone);
    return tones;
}

AudioClip* CreateSampleToneClip(
    SampleDataSession& session, const char* name, const SampleTone& tone, const SampleSoundBankRange& bank)
{
    AudioClip* clip = session.Create<AudioClip>();
    if (clip == nullptr)
        return nullptr;
    clip->SetName(name);
    // Rate, channel count and sample width describe what PCM16Bank writes for one channel, so they
    // have to change together with it.
    clip->m_Frequency = kSampleSoundBankRate;
    clip->m_Channels = 1;
    clip->m_BitsPerSample = 16;
    clip->m_Length = float(tone.seconds);
    clip->m_LoadType = SampleClip::kDecompressOnLoad;
    // The clip holds no samples itself, only the bank file's name and the range within it. `bank`
    // must be the range written for this same tone, since the length above is taken from the tone.
    clip->m_Resource.m_Source = kSampleToneBankFile;
    clip->m_Resource.m_Offset = bank.offset;
    clip->m_Resource.m_Size = bank.size;
    return clip;
}
