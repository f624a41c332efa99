#include "Runtime/Device/ScreenshotDeviceServices.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/Decoders/PngEncoder.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Player/Screenshots.h"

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

bool WriteScreenshotPNG(const uint8_t* pixels, int width, int height, const char* path)
{
    const ImageReference image(width, height, width * 3, kTexFormatRGB24, const_cast<uint8_t*>(pixels));
    // Chosen by the phone-frame encode benchmark: unfiltered rows deflated whole by libdeflate
    // take less than half the instructions of libpng's up-filtered rows through zlib, and the
    // files are half the size.
    PngEncodeSettings settings;
    settings.rowFilter = PngRowFilter::kNone;
    settings.deflater = PngDeflater::kLibdeflate;
    return SaveImageToPNGFile(image, path, settings);
}
} // namespace

void InstallScreenshotDeviceServices()
{
    ScreenshotServices services = GetScreenshotServices();
    services.readbackRGBA32 = &ReadbackForScreenshot;
    services.writeRGB24AsPNG = &WriteScreenshotPNG;
    SetScreenshotServices(services);
}
