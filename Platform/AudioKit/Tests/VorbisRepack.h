#pragma once

// The repacking script of the Vorbis tests and benchmarks: an Ogg Vorbis file made into an
// older-layout sound bank. Its setup header goes into the Vorbis chunk, its audio packets into the
// data with 20-byte prefixes, and each whole second gets a seek-table entry: the last packet
// boundary before it, with the position decoding resumes at from there.
#include "Platform/AudioKit/Banks/SoundBank.h"
#include "Platform/AudioKit/Tests/SoundBankBuilder.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline constexpr uint32_t kRepackKey = 0x5EED1234;

struct RepackedOgg
{
    BankBuilder builder;
    std::vector<uint8_t> setup;
    uint32_t frames = 0;
    long rate = 0;
    int channels = 0;
};

inline std::string VorbisTempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("vorbis-bank-" + std::to_string(getpid()) + "-" + name)).string();
}

// The repacking script: the Ogg file's packets, its setup header into the Vorbis chunk, the audio
// packets with 20-byte prefixes, and a seek-table entry for each whole second: the last packet
// boundary at or before it, with the position decoding resumes at from there.
inline RepackedOgg Repack(const std::string& oggPath)
{
    std::ifstream file(oggPath, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, long(bytes.size()));
    ogg_stream_state stream;
    bool streamReady = false;
    std::vector<std::vector<uint8_t>> packets;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        if (!streamReady)
        {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamReady = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1)
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);

    RepackedOgg out;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    for (int i = 0; i < 3; ++i)
    {
        ogg_packet header {};
        header.packet = packets[size_t(i)].data();
        header.bytes = long(packets[size_t(i)].size());
        header.b_o_s = i == 0;
        vorbis_synthesis_headerin(&info, &comment, &header);
    }
    out.rate = info.rate;
    out.channels = info.channels;
    out.setup = packets[2];

    std::vector<uint8_t> data;
    std::vector<uint8_t> seekTable;
    uint64_t position = 0;
    long previous = 0;
    uint32_t nextSecond = 1;
    uint32_t lastOffset = 0;
    uint64_t lastPosition = 0;
    for (size_t i = 3; i < packets.size(); ++i)
    {
        ogg_packet packet {};
        packet.packet = packets[i].data();
        packet.bytes = long(packets[i].size());
        const long block = vorbis_packet_blocksize(&info, &packet);
        if (i > 3)
            position += uint64_t(previous + block) / 4;
        previous = block;
        // A restart at this packet resumes output at `position`.
        while (position > uint64_t(nextSecond) * uint64_t(out.rate))
        {
            BankBuilder::Put32(seekTable, uint32_t(lastPosition));
            BankBuilder::Put32(seekTable, lastOffset);
            ++nextSecond;
        }
        lastOffset = uint32_t(data.size());
        lastPosition = position;
        BankBuilder::Put32(data, uint32_t(packets[i].size()));
        data.resize(data.size() + 16, 0);
        data.insert(data.end(), packets[i].begin(), packets[i].end());
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    OggVorbis_File vf;
    ov_fopen(oggPath.c_str(), &vf);
    out.frames = uint32_t(ov_pcm_total(&vf, -1));
    ov_clear(&vf);

    std::vector<uint8_t> chunk = Bytes32({0, kRepackKey, uint32_t(seekTable.size()), uint32_t(out.setup.size())});
    chunk.insert(chunk.end(), seekTable.begin(), seekTable.end());
    chunk.insert(chunk.end(), out.setup.begin(), out.setup.end());
    out.builder.codec = AudioKit::kBankCodecVorbis;
    out.builder.vorbisLayout = 0;
    BankSample sample;
    sample.frequencyIndex = 8;
    sample.channelCode = uint32_t(out.channels - 1);
    sample.length = out.frames;
    sample.chunks = {{11, chunk}};
    out.builder.samples = {sample};
    out.builder.data = data;
    return out;
}

