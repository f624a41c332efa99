/*
 * Decodes MPEG data to interleaved floats through libmpg123's feed interface. The whole input goes
 * in with the first decode call, later calls only drain what the library holds, and each pass
 * turns one buffer of 16-bit samples into frames. Frames the data does not reach are left as the
 * caller set them.
 */
#include "Platform/AudioKit/Banks/MPEGDecoder.h"

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Banks/MPEGHandle.h"

#include <algorithm>
#include <vector>

namespace AudioKit
{
int DecodeMPEG(const uint8_t* data, const SoundBankSample& sample, int outChannels, float* out)
{
    MPEGHandle handle;
    mpg123_handle* decoder = handle.Get();
    if (decoder == nullptr)
        return kResultMemory;
    mpg123_param(decoder, MPG123_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats, so that the next call admits the sample's own rate in 16 bits
    // alone.
    mpg123_format_none(decoder);
    if (mpg123_format(decoder, long(sample.frequency), MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK
        || mpg123_open_feed(decoder) != MPG123_OK)
        return kResultFileBad;

    std::vector<unsigned char> decoded(16384);
    uint32_t frame = 0;
    int channels = sample.channels;
    const unsigned char* input = data;
    size_t inputSize = sample.dataSize;
    while (frame < sample.lengthFrames)
    {
        size_t produced = 0;
        const int status = mpg123_decode(decoder, input, inputSize, decoded.data(), decoded.size(), &produced);
        // The library took the input over in the first call; passing it again would decode it
        // twice.
        input = nullptr;
        inputSize = 0;
        if (status == MPG123_NEW_FORMAT)
        {
            long rate = 0;
            int encoding = 0;
            mpg123_getformat(decoder, &rate, &channels, &encoding);
        }
        const int16_t* samples = reinterpret_cast<const int16_t*>(decoded.data());
        const size_t count = produced / sizeof(int16_t);
        for (size_t i = 0; i + size_t(channels) <= count && frame < sample.lengthFrames; i += size_t(channels), ++frame)
        {
            for (int c = 0; c < std::min(channels, outChannels); ++c)
                out[size_t(frame) * size_t(outChannels) + size_t(c)] = float(samples[i + size_t(c)]) / 32768.0f;
        }
        if (status == MPG123_NEED_MORE || status == MPG123_DONE)
            break;
        // An error after the first written frame keeps what was decoded and counts as success.
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            return frame == 0 ? kResultFileBad : kResultOK;
    }
    return kResultOK;
}
} // namespace AudioKit
