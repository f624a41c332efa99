#pragma once

#include "Runtime/CoreServices/Math/Rectf.h"

#include <cstdint>
#include <utility>

namespace TextRenderingPrivate
{
// One glyph record: where the glyph lies in the font's texture, the quad drawn relative to the
// pen, and how far the pen moves. Size, style and the use stamp belong to the dynamic glyph cache
// and are never stored.
struct CharacterInfo
{
    uint32_t index = 0xFFFFFFFFu;
    Rectf uv;
    Rectf vert;
    float advance = 0.0f;
    int32_t size = 0; // 0 = the font's own size
    int32_t style = 0; // bit 0 bold, bit 1 italic
    int32_t lastUsedFrame = 0;
    bool flipped = false; // rows and columns exchanged in the texture

    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

// One kerning entry: ((preceding, following) character codes, adjustment added to the pen).
using KerningKey = std::pair<uint16_t, uint16_t>;
using KerningEntry = std::pair<KerningKey, float>;
} // namespace TextRenderingPrivate
