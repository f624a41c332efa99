#pragma once

#include "Platform/System/FileBytes.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Fonts/Font.h"
#include "Runtime/Fonts/SystemFontHooks.h"
#include "Runtime/Fonts/SystemFontTables.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TextRenderingPrivate::CharacterInfo;
using TextRenderingPrivate::Font;
using TextRenderingPrivate::GlyphBitmap;

// Installed by fonts-dejavu-core (scripts/deps).
inline constexpr const char* kDejaVuSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Empty when the file cannot be read.
inline std::vector<char> ReadFontFile(const char* path)
{
    std::vector<char> bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

// Swaps in other host font services for one test; the installed ones come back at scope end.
// The answers stored meanwhile are forgotten on both ends.
class ScopedSystemFontHooks
{
public:
    explicit ScopedSystemFontHooks(const SystemFontHooks& hooks)
        : m_Saved(GetSystemFontHooks())
    {
        TextRenderingPrivate::DestroySystemFontTables();
        SetSystemFontHooks(hooks);
    }
    ~ScopedSystemFontHooks()
    {
        TextRenderingPrivate::DestroySystemFontTables();
        SetSystemFontHooks(m_Saved);
    }

private:
    SystemFontHooks m_Saved;
};

// A dynamic font over a font file's bytes with its own atlas texture, loaded as from a file.
class DynamicFontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedMaxTextureSize = GetGraphicsCaps().maxTextureSize;
        GetGraphicsCaps().maxTextureSize = 4096;
        GetCamerasTestDevice().m_SubUploads.clear();
    }
    void TearDown() override { GetGraphicsCaps().maxTextureSize = m_SavedMaxTextureSize; }

    Font& MakeDynamicFont(const char* path = kDejaVuSansPath, int fontSize = 16, int renderingMode = 0)
    {
        font->m_ConvertCase = Font::kDynamicFont;
        font->m_FontSize = fontSize;
        font->m_FontRenderingMode = renderingMode;
        const std::vector<char> bytes = ReadFontFile(path);
        font->m_FontData.assign(bytes.begin(), bytes.end());
        font->m_FontNames.emplace_back("Arial");
        font->m_Texture = texture.object;
        font->OnAfterLoad(kAwakeFromFileLoad);
        return *font;
    }

    bool Request(const char* text, int size = 0, uint32_t style = 0, float scale = 1.0f)
    {
        std::vector<uint16_t> characters(text, text + std::char_traits<char>::length(text));
        return font->RequestCharacters(
            characters.data(), int(characters.size()), size, style, TextRenderingPrivate::RichTextTags(), scale);
    }

    ScopedManager<Font> font;
    ScopedManager<Texture2D> texture;
    int m_SavedMaxTextureSize = 0;
};
