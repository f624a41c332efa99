/*
 * Supplies the layout tests with a font of known metrics and a helper that lays out a text with
 * it. SetUp fills the font, Settings points a default configuration at it, and Run sizes the
 * vertex array, builds the generator and runs its two steps in order. Expected positions in the
 * tests can then be worked out by hand from advances of 6 and 5 and a line height of 12.
 */
#pragma once

#include "Runtime/Fonts/Layout/TextMeshGenerator.h"
#include "Runtime/Fonts/Tests/FontsTestSupport.h"

#include <memory>
#include <string>

// A font whose glyphs are stored records with round metrics: size 10, line height 12, ascent 8;
// letters advance 6 and draw a 6 x 8 quad above the pen, a space advances 5, "q" starts at 3.3.
class GridFontTest : public testing::Test
{
public:
    static void MakeGridFont(Font& target)
    {
        target.m_FontSize = 10;
        target.m_LineSpacing = 12.0f;
        target.m_Ascent = 8.0f;
        target.m_CharacterRects.clear();
        for (uint32_t c = 0; c < 128; ++c)
        {
            CharacterInfo record;
            record.index = c;
            record.advance = c == ' ' ? 5.0f : 6.0f;
            // The rectangle starts at 8 and has a height of -8, so it reaches down to the base
            // line at 0. A "q" spans 3.3 to 9.3, off the pixel grid. The space has an empty
            // rectangle and only moves the pen.
            record.vert = c == ' ' ? Rectf() : Rectf(c == 'q' ? 3.3f : 0.0f, 8.0f, 6.0f, -8.0f);
            record.uv = Rectf(float(c) / 128.0f, 0.0f, 1.0f / 128.0f, 1.0f);
            target.m_CharacterRects.push_back(record);
        }
        // Must follow the loop, as the tables are built from the records.
        target.RebuildLookupTables();
    }

protected:
    void SetUp() override { MakeGridFont(*font); }

    struct Layout
    {
        dynamic_array<UI::UIVertex> vertices;
        std::unique_ptr<TextRenderingPrivate::TextMeshGenerator> generator;
        bool prepared = false;
        bool fits = false;
        TextRenderingPrivate::TextMeshGenerator* operator->() const { return generator.get(); }
    };

    TextRenderingPrivate::TextMeshSettings Settings() const
    {
        TextRenderingPrivate::TextMeshSettings settings;
        settings.font = font.object;
        // A width of 0 means no wrapping, and the large height keeps lines from being cut.
        settings.extents = Vector2f(0.0f, 1e6f);
        return settings;
    }

    // Lays out `text` into an array sized for it (or `characters` character positions).
    Layout Run(const std::u16string& text, const TextRenderingPrivate::TextMeshSettings& settings, int characters = -1)
    {
        Layout layout;
        const size_t count = characters >= 0 ? size_t(characters) : text.size();
        // Four vertices per character plus four for the flat quad at the end. The generator takes
        // its character limit from this size, so passing 5 for `characters` makes it stop after
        // five.
        layout.vertices.resize_initialized(4 * count + 4, UI::UIVertex());
        UTF16String owned;
        owned.Borrow(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()));
        layout.generator = std::make_unique<TextRenderingPrivate::TextMeshGenerator>(owned, settings, layout.vertices);
        layout.prepared = layout.generator->Prepare();
        layout.fits = layout.generator->Generate();
        return layout;
    }
    Layout Run(const std::u16string& text) { return Run(text, Settings()); }

    ScopedManager<Font> font;
};
