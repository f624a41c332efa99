#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/ITextRendering.h"
#include "Runtime/Fonts/Layout/TextFormatStack.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace TextRenderingPrivate
{
namespace
{
constexpr uint32_t kMaxAtlasSide = 4096;
// Zero buffers below this many bytes live on the stack.
constexpr size_t kStackZeroBytes = 2000;
// Larger atlases are cleared in bands of about this many bytes.
constexpr size_t kZeroBandBytes = 64 * 1024;

// The smallest power of two not below the value; 0 for 0 or less.
uint32_t PowerOfTwoAtLeast(int64_t value)
{
    if (value <= 0)
        return 0;
    uint64_t power = 1;
    while (power < uint64_t(value) && power < (1ull << 31))
        power <<= 1;
    return uint32_t(power);
}

// One character of the text walked by a request, with the size and style it is wanted at (-1:
// the request's own).
struct WantedGlyph
{
    uint32_t character;
    int32_t size;
    int32_t style;
};

void UploadAlpha8(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height)
{
    if (!HasGfxDevice())
        return;
    GetGfxDevice()->UploadTextureSubData2D(texture.GetTextureID(), pixels, size_t(width) * size_t(height), 0, x, y,
        width, height, kTexFormatAlpha8, texture.GetActiveTextureColorSpace());
}
} // namespace

Texture2D* Font::GetAtlasTexture() const
{
    Object* object = DereferencePPtr(m_Texture.GetInstanceID());
    return object != nullptr && object->GetClassID() == Texture2D::kClassID ? static_cast<Texture2D*>(object) : nullptr;
}

bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    RebuildLookupTables();

    const uint32_t maxSide = std::min(uint32_t(std::max(GetGraphicsCaps().maxTextureSize, 0)), kMaxAtlasSide);
    if (m_TexWidth > maxSide || m_TexHeight > maxSide)
    {
        RADIR_LOG_ERROR_OBJECT(
            FormatString("Failed to update dynamic font (%s) texture; all the needed characters do not "
                         "fit onto a single texture (max size %i). Try using less text or a "
                         "smaller font size.",
                GetName(), int(maxSide))
                .c_str(),
            GetInstanceID());
        m_TexWidth = maxSide;
        m_TexHeight = maxSide;
        return false;
    }
    Texture2D* texture = GetAtlasTexture();
    if (texture == nullptr)
        return false;
    // Unfilled: the zero upload below covers every pixel before anything can draw from it.
    if (!texture->InitTexture(int(m_TexWidth), int(m_TexHeight), kTexFormatAlpha8, Texture2D::kNoFillFlag, 1, -1, nullptr))
        return false;
    // The atlas is written on the device only: its own pixel copy goes once the empty image is up.
    texture->Apply(false, true);

    const size_t bytes = size_t(m_TexWidth) * size_t(m_TexHeight);
    if (bytes + 15 < kStackZeroBytes)
    {
        alignas(16) uint8_t zeros[kStackZeroBytes] = {};
        UploadAlpha8(*texture, zeros, 0, 0, int(m_TexWidth), int(m_TexHeight));
    }
    else
    {
        // A large atlas is cleared in bands of whole rows from one small zero buffer: a buffer of
        // the whole atlas (16 MB at most) would be faulted in, zeroed and pushed out of the cache
        // at every reset.
        const uint32_t bandRows = std::clamp(uint32_t(kZeroBandBytes / m_TexWidth), 1u, m_TexHeight);
        const size_t bandBytes = size_t(bandRows) * size_t(m_TexWidth);
        auto* zeros = static_cast<uint8_t*>(MallocLabeled(bandBytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
        std::memset(zeros, 0, bandBytes);
        for (uint32_t row = 0; row < m_TexHeight; row += bandRows)
            UploadAlpha8(*texture, zeros, 0, int(row), int(m_TexWidth), int(std::min(bandRows, m_TexHeight - row)));
        FreeLabeled(zeros, kMemTempAlloc);
    }

    m_Packer.Reset();
    m_CellIndex = 0;
    m_CellSize = std::min(m_TexWidth, std::max(m_CellSize, PowerOfTwoAtLeast(int64_t(m_FontSize) * 8)));
    return true;
}

void Font::GrowTexture(int largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    m_CellSize = std::min(m_TexWidth, std::max(m_CellSize, PowerOfTwoAtLeast(int64_t(largestSize) * 4)));
}

bool Font::AddCharacterToTexture(uint32_t character, int size, uint32_t style, float scale)
{
    GlyphBitmap glyph;
    const uint8_t* pixels = RenderGlyph(character, size, scale, style | m_DefaultStyle, glyph);
    int32_t width = glyph.width;
    int32_t height = glyph.height;
    int32_t pitch = glyph.pitch;
    bool flipped = false;

    // Wide glyphs lie in the atlas mirrored across the anti-diagonal, so cells fill with tall,
    // narrow rectangles; the tight copy drops row padding so that one upload takes the image.
    dynamic_array<uint8_t> reshaped(kMemTempAlloc);
    if (pixels != nullptr && width > height)
    {
        reshaped.resize_uninitialized(size_t(width) * size_t(height));
        for (int32_t y = 0; y < width; ++y)
            for (int32_t x = 0; x < height; ++x)
                reshaped[size_t(y) * size_t(height) + size_t(x)]
                    = pixels[size_t(height - 1 - x) * size_t(pitch) + size_t(width - 1 - y)];
        std::swap(width, height);
        pitch = width;
        flipped = true;
        pixels = reshaped.data();
    }
    else if (pixels != nullptr && pitch > width)
    {
        reshaped.resize_uninitialized(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y)
            std::memcpy(&reshaped[size_t(y) * size_t(width)], pixels + size_t(y) * size_t(pitch), size_t(width));
        pitch = width;
        pixels = reshaped.data();
    }
    else if (pixels == nullptr && width > height)
    {
        std::swap(width, height);
        flipped = true;
    }

    const int32_t padding = m_CharacterPadding;
    Rectf quad = glyph.quad;
    quad.x -= float(padding);
    quad.y += float(padding);
    quad.width += float(2 * padding);
    quad.height -= float(2 * padding);
    const int32_t needWidth = width + m_CharacterSpacing + 2 * padding;
    const int32_t needHeight = height + m_CharacterSpacing + 2 * padding;

    // A glyph larger than a cell fits no cell: walking every cell of the atlas would only say so.
    if (needWidth > int32_t(m_CellSize) || needHeight > int32_t(m_CellSize))
        return false;
    int32_t x = 0;
    int32_t y = 0;
    while (!m_Packer.Place(needWidth, needHeight, int32_t(m_CellSize), x, y))
    {
        const uint32_t cells = m_CellSize == 0 ? 0 : (m_TexWidth / m_CellSize) * (m_TexHeight / m_CellSize);
        if (uint32_t(m_CellIndex) + 1 >= cells)
            return false;
        ++m_CellIndex;
        m_Packer.Reset();
    }
    const uint32_t offset = m_CellSize * uint32_t(m_CellIndex);
    const int32_t u = x + int32_t(offset % m_TexWidth);
    const int32_t v = y + int32_t(m_CellSize * (offset / m_TexWidth));
    if (pixels != nullptr)
    {
        if (Texture2D* texture = GetAtlasTexture())
            UploadAlpha8(*texture, pixels, u + padding, v + padding, pitch, height);
    }
    const float texWidth = float(m_TexWidth);
    const float texHeight = float(m_TexHeight);
    const Rectf uv(float(u) / texWidth, float(v + height + 2 * padding) / texHeight,
        float(width + 2 * padding) / texWidth, -(float(height + 2 * padding) / texHeight));
    AddCharacterInfo(character, uv, quad, flipped, size, style, glyph.advance);
    return true;
}

bool Font::RequestCharacters(
    const uint16_t* characters, int count, int size, uint32_t style, const RichTextTags& tags, float scale)
{
    if (!IsDynamic())
        return true;
    if (DereferencePPtr(m_Texture.GetInstanceID()) == nullptr)
    {
        if (!ResetCachedTexture())
            return false;
    }
    else if (GetAtlasTexture() == nullptr)
    {
        // Another kind of texture has no atlas to write into: it is never written.
        return false;
    }

    dynamic_array<WantedGlyph> replacements(kMemFont);
    bool rebuilt = false;
    for (;;)
    {
        int largestSize = 0;
        bool full = false;
        const int walkCount = rebuilt ? int(replacements.size()) : count;
        TextFormatStack formats;
        formats.Init(ColorRGBA32(), size, int32_t(style));
        size_t nextTag = 0;
        for (int i = 0; i < walkCount && !full; ++i)
        {
            nextTag = ApplyTagsAt(tags, nextTag, i, walkCount, formats);
            if (i >= walkCount)
                break;
            int wantedSize = formats.Top().size;
            uint32_t wantedStyle = uint32_t(formats.Top().style);
            const uint32_t character = rebuilt ? replacements[size_t(i)].character : characters[i];
            if (rebuilt)
            {
                if (replacements[size_t(i)].size != -1)
                {
                    wantedSize = replacements[size_t(i)].size;
                    wantedStyle = uint32_t(replacements[size_t(i)].style);
                }
            }
            if (wantedSize == m_FontSize)
                wantedSize = 0;
            wantedSize = std::min(wantedSize, kMaxFontSize);
            largestSize = std::max(largestSize, wantedSize);
            if (character >= 32 && !IsCharacterInTexture(character, wantedSize, wantedStyle))
                full = !AddCharacterToTexture(character, wantedSize, wantedStyle, scale);
        }
        if (!full)
            break;

        // The atlas is full: start it again with what this request and this frame's text need,
        // larger when that is most of what it held.
        if (!rebuilt)
        {
            const int frame = GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetFrameCount() : 0;
            for (int i = 0; i < count; ++i)
                replacements.push_back(WantedGlyph {characters[i], -1, -1});
            const auto keepUsedThisFrame = [&](const CharacterInfo& record)
            {
                if (record.index != 0xFFFFFFFFu && record.lastUsedFrame == frame)
                    replacements.push_back(
                        WantedGlyph {record.index + uint32_t(m_AsciiStartOffset), record.size, record.style});
            };
            for (const CharacterInfo& record : m_DirectTable)
                keepUsedThisFrame(record);
            for (const DynamicTableKey& key : m_DynamicTable)
                keepUsedThisFrame(m_DynamicRecords[key.record]);
            if (float(replacements.size()) > 0.8f * float(m_CharacterRects.size()))
                GrowTexture(largestSize);
            rebuilt = true;
        }
        else
            GrowTexture(largestSize);
        if (!ResetCachedTexture())
            return false;
    }

    if (rebuilt)
    {
        if (TextRendering::ITextRendering* text = GetITextRendering())
            text->FlushTextMeshCache();
        NotifyTextureRebuilt();
    }
    return true;
}

int Font::GetCharacterIndexAtWidth(const uint16_t* characters, int count, int size, uint32_t style, float width)
{
    RequestCharacters(characters, count, size, style, RichTextTags(), 1.0f);
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float advance = GetAdvance(characters[i], size, style);
        if (advance == 0.0f)
            return -1;
        sum += advance;
        if (sum > width)
            return i;
    }
    return count;
}
} // namespace TextRenderingPrivate
