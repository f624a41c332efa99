#pragma once

#include <utility>
#include <vector>

namespace RadirEngine
{
struct Font;
}
namespace TextRenderingPrivate
{
class Font;
}

namespace WidgetsTests
{
// Script fonts over native fonts of stored glyphs: their own size as given, line height 12, every
// ASCII character 6 wide and 8 high. Destroyed with the holder (or by Clear).
class FixedGlyphFonts
{
public:
    FixedGlyphFonts() = default;
    FixedGlyphFonts(const FixedGlyphFonts&) = delete;
    FixedGlyphFonts& operator=(const FixedGlyphFonts&) = delete;
    ~FixedGlyphFonts() { Clear(); }

    RadirEngine::Font* New(int size = 10);
    void Clear();

private:
    std::vector<std::pair<TextRenderingPrivate::Font*, RadirEngine::Font*>> m_Fonts;
};
} // namespace WidgetsTests
