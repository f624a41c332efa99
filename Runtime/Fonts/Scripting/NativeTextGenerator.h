#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/Fonts/Layout/UIVertex.h"

#include <cstdint>
#include <string_view>

namespace TextRenderingPrivate
{
class Font;

// The settings of one population, in the order the script call passes them.
struct TextPopulateSettings
{
    ColorRGBA32 color {255, 255, 255, 255};
    int32_t fontSize = 0;
    int32_t style = 0;
    bool richText = true;
    bool bestFit = false;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    int32_t minSize = 10;
    int32_t maxSize = 40;
    int32_t verticalOverflow = 0; // 1: no limit downward
    int32_t horizontalOverflow = 0; // 1: no wrapping
    bool updateBounds = false;
    int32_t anchor = 0;
    Vector2f extents;
    Vector2f pivot;
    bool generateOutOfBounds = false;
    bool alignByGeometry = false;
};

// The native side of a script TextGenerator: the results of its last layout, with y pointing up
// and the text placed by anchor and pivot. Main thread.
struct NativeTextGenerator
{
    static constexpr int kMaxBestFitSize = 500;

    NativeTextGenerator();

    // Lays the UTF-8 text out (by bisection over the size when best fit is in force). Without a
    // font nothing changes but the populated flag.
    void Populate(std::string_view text, Font* font, const TextPopulateSettings& settings);

    dynamic_array<UI::UIVertex> vertices;
    dynamic_array<UI::UICharInfo> characters;
    dynamic_array<UI::UILineInfo> lines;
    bool populated = false;
    Vector2f rectExtents;
    int32_t vertexCount = 0;
    int32_t fontSizeUsed = 0;
};

// New vertex slots: normal toward the viewer, white, tangent (1, 0, 0, -1).
UI::UIVertex DefaultUIVertex();
} // namespace TextRenderingPrivate
