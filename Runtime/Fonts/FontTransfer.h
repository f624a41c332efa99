#pragma once

// The Font's stored form, included by Font.cpp alone: the six transfer kinds instantiate it there.
#include "Runtime/Fonts/Font.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Texturing/Texture.h"

#include <cmath>
#include <type_traits>

namespace TextRenderingPrivate
{
// A rectangle of a glyph record: "Rectf" at version 2.
struct GlyphRectTransfer
{
    Rectf& value;
    static const char* GetTypeString() { return "Rectf"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.width, "width");
        transfer.Transfer(value.height, "height");
    }
};

template<class TransferFunction> void CharacterInfo::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    GlyphRectTransfer uvRect {uv};
    GlyphRectTransfer vertRect {vert};
    transfer.Transfer(uvRect, "uv");
    transfer.Transfer(vertRect, "vert");
    transfer.Transfer(advance, "advance");
    transfer.Transfer(flipped, "flipped");
    transfer.Align();
    // Records before version 2 had no advance: the quad's width was it.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (!transfer.IsStoredVersion(2))
            advance = vert.width;
    }
}

// A dynamic font's glyph records are run-time state: a temporary takes their place, so writing
// stores none and reading drops what is stored, while the type tree stays the same.
template<class TransferFunction> void Font::TransferCharacterRects(TransferFunction& transfer)
{
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        if (m_ConvertCase == kDynamicFont)
        {
            dynamic_array<CharacterInfo> stand(kMemFont);
            transfer.Transfer(stand, "m_CharacterRects");
            return;
        }
    }
    transfer.Transfer(m_CharacterRects, "m_CharacterRects");
}

// The kerning table is held as an array in its stored order but travels under the type "map".
template<class TransferFunction> void Font::TransferKerningValues(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuildTransfer>)
    {
        transfer.BeginTransfer("m_KerningValues", CommonString::kMap, &m_KerningValues, kMetaHideInEditor);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        KerningEntry entry {};
        transfer.Transfer(entry, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.BeginTransfer("m_KerningValues", CommonString::kMap, nullptr, true) == kNotFound)
            return;
        int32_t count = int32_t(m_KerningValues.size());
        if (transfer.BeginArrayTransfer("Array", "Array", count))
        {
            m_KerningValues.resize_initialized(size_t(count));
            for (KerningEntry& entry : m_KerningValues)
                transfer.Transfer(entry, "data");
            transfer.EndArrayTransfer();
        }
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(m_KerningValues, "m_KerningValues", kMetaHideInEditor);
    if constexpr (TransferFunction::kIsReading)
        m_KerningSorted = false;
}

template<class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Tracking, "m_Tracking");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    TransferCharacterRects(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kMetaHideInEditor);
    TransferKerningValues(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Version 1 measured line spacing without the gap between lines.
        if (transfer.IsStoredVersion(1))
            m_LineSpacing += 1.0f;
    }
    transfer.Transfer(m_PixelScale, "m_PixelScale", kMetaHideInEditor);
    transfer.Align();
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        if (transfer.IsStoredVersionAtMost(3))
            ConvertGridFont(transfer);
    }
    transfer.Transfer(m_FontData, "m_FontData", kMetaHideInEditor);
    transfer.Align();

    // The size travels as a float and reads back truncated toward zero.
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kMetaHideInEditor);
    if constexpr (TransferFunction::kIsReading)
    {
        // A value that no int32 holds (outside bytes) reads as 0 rather than an undefined cast.
        m_FontSize = std::isfinite(fontSize) && std::fabs(fontSize) < 2147483520.0f ? int32_t(fontSize) : 0;
    }
    transfer.Transfer(m_Ascent, "m_Ascent", kMetaHideInEditor);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kMetaHideInEditor);
    transfer.Transfer(m_FontNames, "m_FontNames", kMetaHideInEditor);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kMetaHideInEditor);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}
} // namespace TextRenderingPrivate
