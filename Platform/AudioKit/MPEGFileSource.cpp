/*
 * Pulls compressed bytes through the file callbacks, feeds them to an mpg123 handle and serves the
 * decoded PCM from a byte queue. Open and Read both fill that queue through DecodeArrived, which
 * alternates between draining the decoder and reading the file. A channel count of zero means that
 * no format is known yet, and Close goes back to that state, so one source can be opened again.
 */
#include "Platform/AudioKit/MPEGFileSource.h"

#include "Platform/AudioKit/Banks/MPEGHandle.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
namespace
{
constexpr size_t kMPEGChunkBytes = 16384;
} // namespace

MPEGFileSource::MPEGFileSource() = default;

MPEGFileSource::~MPEGFileSource()
{
    // The base class destructor does not close the file, so it has to happen here.
    Close();
}

int MPEGFileSource::Open(const char* name, const FileCallbacks& callbacks)
{
    Close();
    if (const int result = OpenFile(name, callbacks))
        return result;
    m_Decoder = std::make_unique<MPEGHandle>();
    mpg123_handle* decoder = m_Decoder->Get();
    if (decoder == nullptr)
        return kResultMemory;
    // Every rate the library knows, 16-bit only: the sound's format never changes mid-file.
    mpg123_param(decoder, MPG123_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(decoder) != MPG123_OK)
        return kResultFileBad;
    const int read = DecodeArrived();
    // No channel count means no frame was found. A failed file read is passed on as it is, so the
    // caller can tell it from bytes that arrived but are not MPEG.
    if (m_Channels == 0)
        return read != kResultOK && read != kResultFileEOF ? read : kResultFormat;
    const size_t frameBytes = size_t(m_Channels) * sizeof(int16_t);
    // Counts whole frames only, capped at the largest multiple that fits 32 bits: 4294967292 for
    // 4-byte stereo frames.
    m_DataBytes = uint32_t(std::min<size_t>(m_Decoded.size() / frameBytes * frameBytes, UINT32_MAX / frameBytes * frameBytes));
    return kResultOK;
}

int MPEGFileSource::DrainDecoder()
{
    mpg123_handle* decoder = m_Decoder->Get();
    unsigned char out[kMPEGChunkBytes];
    for (;;)
    {
        size_t produced = 0;
        const int status = mpg123_read(decoder, out, sizeof(out), &produced);
        if (status == MPG123_NEW_FORMAT && m_Channels == 0)
        {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(decoder, &rate, &channels, &encoding);
            m_Channels = channels;
            m_Frequency = int(rate);
        }
        if (m_Channels != 0)
            m_Decoded.insert(m_Decoded.end(), out, out + produced);
        if (status == MPG123_DONE)
            m_InputEnded = true;
        // A new format is no reason to stop, as samples can follow it; other statuses, such as a
        // need for more input, end the loop.
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            return status;
    }
}

int MPEGFileSource::DecodeArrived()
{
    uint8_t input[kMPEGChunkBytes];
    for (;;)
    {
        const int status = DrainDecoder();
        if (m_InputEnded || (status != MPG123_NEED_MORE && status != MPG123_DONE))
            return kResultOK;
        unsigned int got = 0;
        const int result = m_Callbacks.read(m_Handle, input, sizeof(input), &got, m_UserData);
        // The count comes from a callback, so it is held to the buffer's size before mpg123 reads
        // that many bytes.
        got = std::min<unsigned int>(got, sizeof(input));
        if (got != 0)
            mpg123_feed(m_Decoder->Get(), input, got);
        // Checked only after feeding, because the read that reports the end can still carry the
        // last bytes.
        if (result == kResultFileEOF)
        {
            // A download still arriving ends short too: a later read may find more.
            DrainDecoder();
            return kResultOK;
        }
        if (result != kResultOK)
            return result;
        // A read that succeeds without bytes would otherwise repeat forever.
        if (got == 0)
            return kResultOK;
    }
}

int MPEGFileSource::Read(void* buffer, unsigned int size, unsigned int* bytesRead)
{
    *bytesRead = 0;
    if (!m_Open || m_Decoder == nullptr)
        return kResultInvalidHandle;
    // Refills only when the queue cannot cover the request. Bytes already handed out are dropped
    // first, so the queue does not keep the whole file during a stream.
    if (m_Decoded.size() - m_DecodedRead < size && !m_InputEnded)
    {
        m_Decoded.erase(m_Decoded.begin(), m_Decoded.begin() + std::ptrdiff_t(m_DecodedRead));
        m_DecodedRead = 0;
        DecodeArrived();
    }
    const size_t got = std::min<size_t>(size, m_Decoded.size() - m_DecodedRead);
    if (got != 0)
        std::memcpy(buffer, m_Decoded.data() + m_DecodedRead, got);
    m_DecodedRead += got;
    *bytesRead = unsigned(got);
    // Any short answer reports the end, even if more input may still arrive; the caller can simply
    // read again later.
    return got < size ? kResultFileEOF : kResultOK;
}

void MPEGFileSource::Close()
{
    CloseFile();
    m_InputEnded = false;
    m_Decoder.reset();
    m_Decoded.clear();
    m_DecodedRead = 0;
    m_Channels = 0;
    m_Frequency = 0;
    m_DataBytes = 0;
}
} // namespace AudioKit
