#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"

#include <cstdint>

namespace RadirEngine
{
// One vertex of laid-out text or UI geometry; native code fills lists of them byte for byte.
struct UIVertex
{
    Vector3 position;
    Vector3 normal;
    Color32 color;
    Vector2 uv0;
    Vector2 uv1;
    Vector4 tangent;

    static Color32 s_DefaultColor;
    static Vector4 s_DefaultTangent;
    static UIVertex simpleVert;
    static void StaticConstruct();
};
static_assert(sizeof(UIVertex) == 60);
RADIR_MANAGED_TYPE(UIVertex);

// The cursor position before a character and the character's width.
struct UICharInfo
{
    Vector2 cursorPos;
    float charWidth;
};
static_assert(sizeof(UICharInfo) == 12);
RADIR_MANAGED_TYPE(UICharInfo);

// A line's first character, its height and the y of its top.
struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
    float topY;
};
static_assert(sizeof(UILineInfo) == 12);
RADIR_MANAGED_TYPE(UILineInfo);
} // namespace RadirEngine
