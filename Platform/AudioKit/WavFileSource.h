#pragma once

#include "Platform/AudioKit/PCMFileSource.h"

#include <cstdint>

namespace AudioKit
{
// A RIFF WAVE file read through file callbacks: the format chunk on open, then the PCM bytes of
// the data chunk, forward. Every size comes from the file, so each is checked against the chunk
// it lies in before it is used.
//
// Threads: opened on the main thread; a streaming sound reads on the mixer thread.
class WavFileSource : public PCMFileSource
{
public:
    WavFileSource() = default;
    ~WavFileSource() override { Close(); }
    WavFileSource(const WavFileSource&) = delete;
    WavFileSource& operator=(const WavFileSource&) = delete;

    // Reads the headers up to the data chunk. Kit result: kResultFormat for anything but PCM or
    // float data of 1 to 8 channels; the callbacks' result when the headers have not arrived.
    int Open(const char* name, const FileCallbacks& callbacks) override;
    // Up to `size` bytes of the data chunk from the read position. Kit result of the read;
    // kResultFileEOF at the end of the chunk.
    int Read(void* buffer, unsigned int size, unsigned int* bytesRead) override;
    void Close() override;

    int Format() const override { return m_Format; }
    int Channels() const override { return m_Channels; }
    int Frequency() const override { return m_Frequency; }
    uint32_t DataBytes() const override { return m_DataBytes; }

private:
    int ReadExactly(void* buffer, unsigned int size);
    int Skip(uint64_t size);

    int m_Format = kFormatNone;
    int m_Channels = 0;
    int m_Frequency = 0;
    uint32_t m_DataBytes = 0;
    uint32_t m_DataRead = 0;
};
} // namespace AudioKit
