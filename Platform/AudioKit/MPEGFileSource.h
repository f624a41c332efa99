#pragma once

#include "Platform/AudioKit/PCMFileSource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace AudioKit
{
class MPEGHandle;

// An MPEG audio file (layers 1 to 3) read through file callbacks and decoded by libmpg123 to
// 16-bit PCM. Open decodes all that has arrived, which is what a sample plays; a stream decodes
// more of the file as it arrives while it plays.
//
// Threads: opened on the main thread; a streaming sound reads on the mixer thread.
class MPEGFileSource : public PCMFileSource
{
public:
    MPEGFileSource();
    ~MPEGFileSource() override;
    MPEGFileSource(const MPEGFileSource&) = delete;
    MPEGFileSource& operator=(const MPEGFileSource&) = delete;

    // Kit result: kResultFormat when the bytes that arrived hold no MPEG frame; the callbacks'
    // result when nothing has arrived yet.
    int Open(const char* name, const FileCallbacks& callbacks) override;
    int Read(void* buffer, unsigned int size, unsigned int* bytesRead) override;
    void Close() override;

    int Format() const override { return kFormatPCM16; }
    int Channels() const override { return m_Channels; }
    int Frequency() const override { return m_Frequency; }
    uint32_t DataBytes() const override { return m_DataBytes; }

private:
    // Feeds the decoder what the file holds now and keeps the frames it gives. The result of the
    // last file read that stopped it (kResultOK at the end of what has arrived).
    int DecodeArrived();
    int DrainDecoder();

    bool m_InputEnded = false;
    std::unique_ptr<MPEGHandle> m_Decoder;
    std::vector<uint8_t> m_Decoded;
    size_t m_DecodedRead = 0;
    int m_Channels = 0;
    int m_Frequency = 0;
    uint32_t m_DataBytes = 0;
};
} // namespace AudioKit
