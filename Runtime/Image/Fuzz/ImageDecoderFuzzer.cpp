// libFuzzer entry over the PNG and JPEG decoders; built by radir_fuzz_target:
//   cmake --build build/fuzz --target ImageDecoderFuzzer
//   mkdir -p /tmp/image-corpus && cp Runtime/Image/Tests/Fixtures/*.png Runtime/Image/Tests/Fixtures/*.jpg /tmp/image-corpus
//   build/fuzz/Runtime/Image/ImageDecoderFuzzer -close_fd_mask=2 /tmp/image-corpus
// (libpng and libjpeg report every bad file on standard error; the mask keeps that quiet.)
// The first byte picks the decoder as texture loading does; every output format is tried.
#include "Runtime/Image/Decoders/JpegDecoder.h"
#include "Runtime/Image/Decoders/PngDecoder.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// Decodes into a buffer exactly as large as the header says, so any write past it is caught.
void DecodeWith(ImageDecoder& decoder, const uint8_t* data, size_t size, TextureFormat format, int32_t bytesPerPixel,
    bool flip)
{
    decoder.SetMemorySource(data, size);
    if (decoder.HasFailed())
        return;
    // Keep allocations small enough for the fuzzer's memory limit.
    if (int64_t(decoder.GetWidth()) * decoder.GetHeight() > (int64_t(1) << 22))
        return;
    const int32_t rowBytes = decoder.GetWidth() * bytesPerPixel;
    std::vector<uint8_t> pixels(size_t(rowBytes) * decoder.GetHeight());
    decoder.Decode(pixels.data(), rowBytes, flip, format);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool flip = (data[size - 1] & 1) != 0;
    if (data[0] == 0x89)
    {
        for (TextureFormat format : {kTexFormatRGBA32, kTexFormatARGB32, kTexFormatBGRA32})
        {
            PngDecoder decoder;
            decoder.SetCheckCRC((data[size - 1] & 2) != 0);
            DecodeWith(decoder, data, size, format, 4, flip);
        }
    }
    else
    {
        const std::pair<TextureFormat, int32_t> formats[] = {{kTexFormatRGB24, 3}, {kTexFormatARGB32, 4}, {kTexFormatBGR24, 3}};
        for (const auto& [format, bytesPerPixel] : formats)
        {
            JpegDecoder decoder;
            DecodeWith(decoder, data, size, format, bytesPerPixel, flip);
        }
    }
    return 0;
}
