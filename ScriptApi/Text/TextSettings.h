#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Font.h"

#include <cstddef>
#include <cstdint>

namespace RadirEngine
{
// The settings of one text layout, compared field by field by TextGenerator's cache.
struct TextSettings
{
    Font* font;
    Color color;
    int32_t fontSize;
    float lineSpacing;
    bool richText;
    float scaleFactor;
    int32_t fontStyle; // FontStyle: 1 bold, 2 italic
    int32_t textAnchor; // TextAnchor: 0-8, rows from the top, each left, centre, right
    bool alignByGeometry;
    bool resizeTextForBestFit;
    int32_t resizeTextMinSize;
    int32_t resizeTextMaxSize;
    bool updateBounds;
    int32_t verticalOverflow; // 1: the text may run below the extents
    int32_t horizontalOverflow; // 1: no wrapping
    Vector2 generationExtents;
    Vector2 pivot;
    bool generateOutOfBounds;

    // Colours and floats within Mathf.NearlyEqual, the rest exactly, the fonts as engine objects.
    bool SameAs(TextSettings other);
};
static_assert(sizeof(TextSettings) == 96);
static_assert(offsetof(TextSettings, lineSpacing) == 28 && offsetof(TextSettings, scaleFactor) == 36);
static_assert(offsetof(TextSettings, alignByGeometry) == 48 && offsetof(TextSettings, updateBounds) == 60);
static_assert(offsetof(TextSettings, generationExtents) == 72 && offsetof(TextSettings, generateOutOfBounds) == 88);
RADIR_MANAGED_TYPE(TextSettings);
} // namespace RadirEngine
