#include "Runtime/Device/ScreenshotDeviceServices.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/Decoders/PngFrameEncoder.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Serialization/Files/FileOperations.h"

namespace
{
bool ReadbackForScreenshot(int x, int y, int width, int height, uint8_t* pixels, int rowBytes)
{
    GfxDevice* device = GetGfxDeviceNoCheck();
    if (device == nullptr)
        return false;
    ImageReference image(width, height, rowBytes, kTexFormatRGBA32, pixels);
    return device->ReadbackImage(image, x, y, width, height, 0, 0);
}

bool WriteScreenshotPNG(const uint8_t* pixels, int width, int height, PngFrameEncoder& encoder, const char* path)
{
    // Chosen by the phone-frame encode benchmark: unfiltered rows deflated whole by libdeflate
    // take less than half the instructions of libpng's up-filtered rows through zlib, and the
    // files are half the size. The encoder's level 1 is libdeflate's fastest: on that frame
    // levels 2 to 6 and the sub, up and paeth filters each cost 1.4x to 4x its time for files
    // at most two fifths smaller.
    if (!encoder.EncodeRGBA32AsRGB24(pixels, width, height, width * 4))
        return false;
    const dynamic_array<uint8_t>& bytes = encoder.GetBytes();
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
} // namespace

void InstallScreenshotDeviceServices()
{
    ScreenshotServices services = GetScreenshotServices();
    services.readbackRGBA32 = &ReadbackForScreenshot;
    services.writeRGBA32AsPNG = &WriteScreenshotPNG;
    SetScreenshotServices(services);
}
