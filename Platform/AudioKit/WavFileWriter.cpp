/*
 * Streams float samples to disk as 16-bit PCM behind a 44-byte header. Open writes the header with
 * the sizes of an empty file, Write appends and counts the bytes, and Close goes back to fill in
 * the two sizes. A null m_File means closed.
 */
#include "Platform/AudioKit/WavFileWriter.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace AudioKit
{
namespace
{
void PutLittleEndian(unsigned char* at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

constexpr int kWavHeaderBytes = 44;
// The RIFF sizes are 32-bit: the data stops growing before they would wrap.
constexpr uint64_t kWavMaxDataBytes = 0xFFFFFFFFull - 36;
} // namespace

WavFileWriter::~WavFileWriter()
{
    // The result is lost here, so a caller that must know whether the sizes were written calls
    // Close itself.
    Close();
}

bool WavFileWriter::Open(const char* path, int sampleRate, int channels)
{
    Close();
    m_File = std::fopen(path, "wb");
    if (m_File == nullptr)
        return false;
    m_Channels = channels;
    m_DataBytes = 0;
    unsigned char header[kWavHeaderBytes];
    std::memcpy(header, "RIFF", 4);
    PutLittleEndian(header + 4, 36, 4);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutLittleEndian(header + 16, 16, 4);
    PutLittleEndian(header + 20, 1, 2); // integer PCM
    PutLittleEndian(header + 22, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(header + 24, static_cast<uint32_t>(sampleRate), 4);
    PutLittleEndian(header + 28, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    PutLittleEndian(header + 32, static_cast<uint32_t>(channels * 2), 2);
    PutLittleEndian(header + 34, 16, 2);
    std::memcpy(header + 36, "data", 4);
    PutLittleEndian(header + 40, 0, 4);
    return std::fwrite(header, 1, sizeof(header), m_File) == sizeof(header);
}

bool WavFileWriter::Write(const float* samples, uint64_t frames)
{
    if (m_File == nullptr)
        return false;
    const uint64_t count = frames * static_cast<uint64_t>(m_Channels);
    // A block that would pass the limit is refused whole, and the samples written earlier stay.
    if (m_DataBytes + count * 2 > kWavMaxDataBytes)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(count) * 2);
    for (uint64_t i = 0; i < count; ++i)
    {
        // fmax returns its other argument for a NaN, so a NaN sample becomes -1.
        const float clamped = std::fmin(std::fmax(samples[i], -1.0f), 1.0f);
        // Scaling by 32767 keeps both ends symmetric: -1 gives -32767, stored as 01 80.
        const long value = std::lrint(clamped * 32767.0f);
        PutLittleEndian(&bytes[static_cast<size_t>(i) * 2], static_cast<uint32_t>(value), 2);
    }
    m_DataBytes += bytes.size();
    return std::fwrite(bytes.data(), 1, bytes.size(), m_File) == bytes.size();
}

bool WavFileWriter::Close()
{
    if (m_File == nullptr)
        return true;
    unsigned char size[4];
    bool written = true;
    PutLittleEndian(size, static_cast<uint32_t>(36 + m_DataBytes), 4);
    // The RIFF size is at offset 4 and the data size at 40.
    written &= std::fseek(m_File, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, m_File) == 4;
    PutLittleEndian(size, static_cast<uint32_t>(m_DataBytes), 4);
    written &= std::fseek(m_File, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, m_File) == 4;
    // `&=` does not short-circuit, so the file is closed even when a size could not be written.
    written &= std::fclose(m_File) == 0;
    m_File = nullptr;
    return written;
}
} // namespace AudioKit
