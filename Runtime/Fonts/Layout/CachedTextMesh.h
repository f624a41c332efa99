#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"
#include "Runtime/Fonts/Layout/UIVertex.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>

class Mesh;

namespace TextRenderingPrivate
{
class Font;
class TextMeshGenerator;

// One laid-out text and its layout keys, kept by the text-mesh cache while it keeps being asked
// for. Main thread.
class CachedTextMesh
{
public:
    CachedTextMesh();
    ~CachedTextMesh();
    CachedTextMesh(const CachedTextMesh&) = delete;
    CachedTextMesh& operator=(const CachedTextMesh&) = delete;

    // Lays the text out again into the mesh (made on the first build).
    void Generate();

    Mesh* mesh = nullptr;
    InstanceID font = 0;
    Rectf rectangle;
    int32_t anchor = 0;
    bool pixelCorrect = false;
    float wrapWidth = 0.0f;
    int32_t alignment = 0;
    float lineSpacing = 1.0f;
    float tabSize = 4.0f;
    bool richText = false;
    int32_t fontSize = 0;
    float pixelsPerUnit = 1.0f;
    int32_t style = 0;
    ColorRGBA32 color;
    UTF16String text;
    dynamic_array<Vector2f> cursorPositions;
    int32_t lastUsedFrame = 0;

private:
    void BuildMesh(const TextMeshGenerator& generator, const dynamic_array<UI::UIVertex>& vertices);

    InstanceID m_MeshID = 0;
};
} // namespace TextRenderingPrivate
