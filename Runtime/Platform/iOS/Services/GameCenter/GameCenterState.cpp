/*
 * Keeps the installed service and the local player's image, and makes the textures that scripts
 * see as player photos. Photo bytes pass through UserImageFromPhotoResult, which chooses between a
 * placeholder and decoding; either way a native texture is built and its managed wrapper returned.
 * The shared state has no lock.
 */
#include "Runtime/Platform/iOS/Services/GameCenter/GameCenterState.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Texturing/LoadImageIntoTexture.h"
#include "Runtime/Texturing/Texture2D.h"

#include <ctime>
#include <new>

namespace
{
// Borrowed: installing another service does not delete the former one.
GameService* gGameCenterService = nullptr;
ScriptingGCHandle gLocalPlayerImage = 0;

// A new texture as scripts' textures are made, outside any scene or file.
Texture2D* MakeTexture2D(AwakeFromLoadMode mode, MemoryLabel label)
{
    void* memory = MallocLabeled(sizeof(Texture2D), alignof(Texture2D), label, 0, __FILE_NAME__, __LINE__);
    Texture2D* texture = new (memory) Texture2D(label, kCreateObjectDefault);
    Object::AssignNewInstanceID(texture);
    texture->Reset();
    texture->OnAfterLoad(mode);
    return texture;
}

// The image size a PNG's header gives; 0 x 0 when there is no readable header.
void PngImageSize(const std::string& png, int& width, int& height)
{
    width = height = 0;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes cover all reads below: signature 8, chunk length 4, chunk name 4, width 4 and
    // height 4.
    if (png.size() < 24 || png.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0
        || png.compare(12, 4, "IHDR") != 0)
        return;
    auto readBigEndian = [&](size_t at)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(png.data() + at);
        // Bytes are read as unsigned so that values above 127 do not spread their sign; 0, 0, 1,
        // 44 gives 300.
        return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    };
    const uint32_t w = readBigEndian(16);
    const uint32_t h = readBigEndian(20);
    // Both sides must be from 1 to 16384, or both stay 0; the limit also keeps the casts to int
    // exact.
    if (w > 0 && h > 0 && w <= 16384 && h <= 16384)
    {
        width = int(w);
        height = int(h);
    }
}
} // namespace

void SetGameCenterService(GameService* service)
{
    gGameCenterService = service;
}

GameService* GetGameCenterService()
{
    return gGameCenterService;
}

ScriptingObjectPtr GetLocalPlayerImage()
{
    return gLocalPlayerImage != 0 ? ScriptingGCHandleGetTarget(gLocalPlayerImage) : nullptr;
}

void SetLocalPlayerImage(ScriptingObjectPtr image)
{
    // The old handle is released first, or its image would stay pinned for good. Passing null just
    // clears the stored image.
    if (gLocalPlayerImage != 0)
        ScriptingGCHandleFree(gLocalPlayerImage);
    gLocalPlayerImage = image != nullptr ? ScriptingGCHandleNewPinned(image) : 0;
}

ScriptingObjectPtr MakeUserImagePlaceholder()
{
    Texture2D* texture = MakeTexture2D(kAwakeNewObject, kMemTexture);
    texture->InitTexture(76, 76, kTexFormatARGB32, 0, 1, -1, nullptr);
    return GetManagedWrapper(texture);
}

ScriptingObjectPtr UIImageToTexture(const std::string& png)
{
    Texture2D* texture = MakeTexture2D(kAwakeNewObject, kMemTexture);
    int width = 0;
    int height = 0;
    PngImageSize(png, width, height);
    // Bytes are decoded only into a texture that could be set up with the header's size.
    if (texture->InitTexture(width, height, kTexFormatARGB32, 0, 1, -1, nullptr))
        LoadImageIntoTextureAndUpload(*texture, png.data(), png.size(), false, false);
    return GetManagedWrapper(texture);
}

ScriptingObjectPtr UserImageFromPhotoResult(const std::string& png, bool failed)
{
    // Bytes that came along with an error are still used. An empty photo without an error goes on
    // to UIImageToTexture, with a size of 0 x 0.
    if (failed && png.empty())
        return MakeUserImagePlaceholder();
    return UIImageToTexture(png);
}

std::string DateDescription(int64_t secondsSince1970)
{
    const std::time_t time = std::time_t(secondsSince1970);
    std::tm utc {};
    char text[40] = {};
    // A time that cannot be converted or formatted gives an empty string. The usual text takes 25
    // characters and its terminator, well within the buffer.
    if (gmtime_r(&time, &utc) == nullptr || std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &utc) == 0)
        return std::string();
    return text;
}
