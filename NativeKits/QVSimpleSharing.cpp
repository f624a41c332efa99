/*
 * Puts a picture of the running game, a message and an optional link into one share sheet and
 * presents it from the kit's root view controller. The link is checked first, then the frame is
 * read back and turned into top-down opaque RGBA, and the player is paused just before the sheet
 * goes up. The sheet's completion resumes the player, so each pause here is paired with that
 * callback. No state is kept between calls.
 */
#include "NativeKits/QVSimpleSharing.h"

#include "NativeKits/NativeKitHost.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/ShareSheet.h"
#include "Platform/AppKit/UI/View.h"
#include "Runtime/Player/Screenshots.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

QVSimpleSharing& QVSimpleSharing::sharedInstance()
{
    // Allocated once and not deleted, so no destructor runs at exit while other code may still use
    // the reference.
    static QVSimpleSharing* instance = new QVSimpleSharing();
    return *instance;
}

ShareImage QVSimpleSharing::CaptureEngineView()
{
    ShareImage image;
    const View* view = KitEngineView();
    if (view == nullptr)
        return image;
    image.scale = PlatformMainScreen().scale;
    // Bounds times scale, rounded to whole pixels: 320.5 wide at scale 2 gives 641.
    image.width = int(std::lround(view->Bounds().width * image.scale));
    image.height = int(std::lround(view->Bounds().height * image.scale));
    if (image.width <= 0 || image.height <= 0)
        return ShareImage {};
    const size_t rowBytes = size_t(image.width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * size_t(image.height), 0);
    const auto readback = GetScreenshotServices().readbackRGBA32;
    // Without a frame to read, the picture stays black, as an unrendered view draws.
    if (readback == nullptr || !readback(0, 0, image.width, image.height, bottomUp.data(), int(rowBytes)))
        std::fill(bottomUp.begin(), bottomUp.end(), uint8_t(0));
    // The readback holds the bottom row first, so rows are copied in reverse: with height 3, row 0
    // comes from row 2.
    image.rgba.resize(bottomUp.size());
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.rgba.data() + size_t(row) * rowBytes,
            bottomUp.data() + size_t(image.height - 1 - row) * rowBytes, rowBytes);
    // The engine's view is opaque.
    for (size_t at = 3; at < image.rgba.size(); at += 4)
        image.rgba[at] = 255;
    return image;
}

bool QVSimpleSharing::IsURLText(const std::string& text)
{
    if (text.empty())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr)
            return false;
        // Two hex digits must follow within the text: "a%2" fails because 1 + 2 reaches its size
        // of 3, "a%20" passes.
        if (c == '%'
            && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
            return false;
    }
    return true;
}

void QVSimpleSharing::shareScreenshotWithMessage(const std::string& message, const std::string& sharedURL)
{
    std::vector<ShareItem> items;
    if (IsURLText(sharedURL))
        items.push_back(ShareItem {ShareItem::Kind::kURL, sharedURL, {}});
    items.push_back(ShareItem {ShareItem::Kind::kImage, std::string(), CaptureEngineView()});
    items.push_back(ShareItem {ShareItem::Kind::kText, message, {}});
    auto sheet = std::make_unique<ShareSheet>(std::move(items));
    sheet->SetSubject(message);
    // Shared or cancelled, the game goes on.
    sheet->SetCompletion([](bool) { KitSetPaused(false); });
    // Pausing before presenting means a completion that runs early still has the last word.
    KitSetPaused(true);
    ShareSheet::Present(std::move(sheet), KitRootViewController(), true);
}
