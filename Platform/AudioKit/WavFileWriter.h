#pragma once

#include <cstdint>
#include <cstdio>

namespace AudioKit
{
// A 16-bit PCM WAV file written as the mix goes; the sizes in the header are filled at Close.
class WavFileWriter
{
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    bool Open(const char* path, int sampleRate, int channels);
    // Interleaved floats, clamped to [-1, 1] and rounded to the nearest 16-bit step.
    bool Write(const float* samples, uint64_t frames);
    bool Close();
    bool IsOpen() const { return m_File != nullptr; }

private:
    FILE* m_File = nullptr;
    int m_Channels = 0;
    uint64_t m_DataBytes = 0;
};
} // namespace AudioKit
