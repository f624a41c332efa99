#include "ScriptApi/Text/UIVertex.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
Color32 UIVertex::s_DefaultColor;
Vector4 UIVertex::s_DefaultTangent;
UIVertex UIVertex::simpleVert;

void UIVertex::StaticConstruct()
{
    s_DefaultColor = Color32 {255, 255, 255, 255};
    s_DefaultTangent = Vector4 {1.0f, 0.0f, 0.0f, -1.0f};
    simpleVert = UIVertex {Vector3 {0.0f, 0.0f, 0.0f}, Vector3 {0.0f, 0.0f, -1.0f}, s_DefaultColor,
        Vector2 {0.0f, 0.0f}, Vector2 {0.0f, 0.0f}, s_DefaultTangent};
}

RADIR_MANAGED_STRUCT(UIVertex, "RadirEngine", "UIVertex")
{
    RADIR_FIELD(position);
    RADIR_FIELD(normal);
    RADIR_FIELD(color);
    RADIR_FIELD(uv0);
    RADIR_FIELD(uv1);
    RADIR_FIELD(tangent);
    RADIR_STATIC_FIELD(s_DefaultColor).Private();
    RADIR_STATIC_FIELD(s_DefaultTangent).Private();
    RADIR_STATIC_FIELD(simpleVert);
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
}

RADIR_MANAGED_STRUCT(UICharInfo, "RadirEngine", "UICharInfo")
{
    RADIR_FIELD(cursorPos);
    RADIR_FIELD(charWidth);
}

RADIR_MANAGED_STRUCT(UILineInfo, "RadirEngine", "UILineInfo")
{
    RADIR_FIELD(startCharIdx);
    RADIR_FIELD(height);
    RADIR_FIELD(topY);
}
} // namespace RadirEngine
