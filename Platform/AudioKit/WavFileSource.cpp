/*
 * Walks the chunks of a WAVE file up to the data chunk, keeping the format it meets on the way,
 * then hands out the data in forward reads. It does not seek: unwanted chunks are read and
 * dropped, so Open ends with the handle on the first data byte and Read goes on from there. The
 * format fixes the frame size, which trims the data length to whole frames.
 */
#include "Platform/AudioKit/WavFileSource.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
namespace
{
constexpr int kWavMaxChannels = 8;
constexpr uint16_t kWavFormatPCM = 1;
constexpr uint16_t kWavFormatFloat = 3;

uint32_t WavReadLE32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}

uint16_t WavReadLE16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

int WavSampleFormat(uint16_t tag, uint16_t bits)
{
    if (tag == kWavFormatFloat)
        return bits == 32 ? kFormatPCMFloat : kFormatNone;
    if (tag != kWavFormatPCM)
        return kFormatNone;
    switch (bits)
    {
    case 8: return kFormatPCM8;
    case 16: return kFormatPCM16;
    case 24: return kFormatPCM24;
    case 32: return kFormatPCM32;
    default: return kFormatNone;
    }
}
// The default serves 32-bit PCM and float. Open refuses kFormatNone before this is called.
uint32_t WavSampleBytes(int format)
{
    switch (format)
    {
    case kFormatPCM8: return 1;
    case kFormatPCM16: return 2;
    case kFormatPCM24: return 3;
    default: return 4;
    }
}
} // namespace

int WavFileSource::ReadExactly(void* buffer, unsigned int size)
{
    unsigned int got = 0;
    const int result = m_Callbacks.read(m_Handle, buffer, size, &got, m_UserData);
    // The count decides, so a full read that also reports EOF succeeds. A short one becomes
    // kResultFileBad unless the callback gave an error of its own.
    if (got == size)
        return kResultOK;
    return result == kResultOK || result == kResultFileEOF ? kResultFileBad : result;
}

int WavFileSource::Open(const char* name, const FileCallbacks& callbacks)
{
    Close();
    if (const int result = OpenFile(name, callbacks))
        return result;
    uint8_t riff[12];
    if (const int result = ReadExactly(riff, sizeof(riff)))
        return result;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return kResultFormat;
    bool haveFormat = false;
    // Each pass consumes at least the 8 header bytes, so a file without a data chunk ends the loop
    // with a short read.
    for (;;)
    {
        uint8_t header[8];
        if (const int result = ReadExactly(header, sizeof(header)))
            return result;
        const uint32_t size = WavReadLE32(header + 4);
        if (std::memcmp(header, "data", 4) == 0)
        {
            if (!haveFormat)
                return kResultFormat;
            const uint32_t frameBytes = uint32_t(m_Channels) * WavSampleBytes(m_Format);
            // Rounds down to whole frames: 6 bytes of 4-byte frames become 4. The divisor is not
            // 0, as a format with at least one channel was accepted first.
            m_DataBytes = size / frameBytes * frameBytes;
            m_DataRead = 0;
            return kResultOK;
        }
        // Chunks are padded to an even size.
        const uint32_t padded = size + (size & 1u);
        if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat)
        {
            uint8_t format[16];
            // Only 0xFFFFFFFF wraps when padded, to 0. Past this check `padded` is at least 16, so
            // the subtraction below cannot wrap.
            if (size < sizeof(format) || padded < size)
                return kResultFormat;
            if (const int result = ReadExactly(format, sizeof(format)))
                return result;
            const uint16_t channels = WavReadLE16(format + 2);
            const uint32_t rate = WavReadLE32(format + 4);
            m_Format = WavSampleFormat(WavReadLE16(format), WavReadLE16(format + 14));
            if (m_Format == kFormatNone || channels < 1 || channels > kWavMaxChannels || rate == 0 || rate > 384000)
                return kResultFormat;
            m_Channels = channels;
            m_Frequency = int(rate);
            haveFormat = true;
            // A longer format chunk has its extra bytes dropped: 18 leaves 2 to skip.
            if (const int result = Skip(padded - uint32_t(sizeof(format))))
                return result;
            continue;
        }
        if (const int result = Skip(uint64_t(size) + (size & 1u)))
            return result;
    }
}

int WavFileSource::Skip(uint64_t size)
{
    uint8_t skip[256];
    while (size != 0)
    {
        const unsigned int step = unsigned(std::min<uint64_t>(size, sizeof(skip)));
        if (const int result = ReadExactly(skip, step))
            return result;
        size -= step;
    }
    return kResultOK;
}

int WavFileSource::Read(void* buffer, unsigned int size, unsigned int* bytesRead)
{
    *bytesRead = 0;
    if (!m_Open)
        return kResultInvalidHandle;
    const unsigned int wanted = unsigned(std::min<uint32_t>(size, m_DataBytes - m_DataRead));
    if (wanted == 0)
        return kResultFileEOF;
    unsigned int got = 0;
    const int result = m_Callbacks.read(m_Handle, buffer, wanted, &got, m_UserData);
    // Keeps m_DataRead from passing m_DataBytes, which would wrap the subtraction above on the
    // next call.
    got = std::min(got, wanted);
    m_DataRead += got;
    *bytesRead = got;
    if (result != kResultOK && result != kResultFileEOF)
        return result;
    // Compared with `size`, not `wanted`, so a read cut at the chunk's end gives its last bytes
    // and EOF together.
    return got < size ? kResultFileEOF : kResultOK;
}

void WavFileSource::Close()
{
    CloseFile();
}
} // namespace AudioKit
