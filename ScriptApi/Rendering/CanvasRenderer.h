#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Text/UIVertex.h"

#include <cstdint>

namespace RadirEngine
{
struct Material;
struct Mesh;
struct Texture;

// One UI element's colour, clipping, materials and texture, drawn by its canvas.
struct CanvasRenderer : Component
{
    void SetColor(Color color);
    Color GetColor();
    void EnableRectClipping(Rect rect);
    void DisableRectClipping();
    void set_hasPopInstruction(bool value);
    int32_t get_materialCount();
    void set_materialCount(int32_t value);
    void SetMaterial(Material* material, int32_t index);
    // Slot 0 and the texture; the material count becomes at least 1.
    void SetMaterial(Material* material, Texture* texture);
    void set_popMaterialCount(int32_t value);
    void SetPopMaterial(Material* material, int32_t index);
    void SetTexture(Texture* texture);
    void SetMesh(Mesh* mesh);
    void Clear();
    bool get_cull();
    void set_cull(bool value);
    int32_t get_absoluteDepth();
    bool get_hasMoved();

    // One entry per vertex in each stream list; with `indices`, also 0 .. count - 1 there.
    static void SplitUIVertexStreams(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
        managed::List<Color32>* colors, managed::List<Vector2>* uv0S, managed::List<Vector2>* uv1S,
        managed::List<Vector3>* normals, managed::List<Vector4>* tangents, managed::List<int32_t>* indices);
    static void SplitUIVertexStreams(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
        managed::List<Color32>* colors, managed::List<Vector2>* uv0S, managed::List<Vector2>* uv1S,
        managed::List<Vector3>* normals, managed::List<Vector4>* tangents);
    // The vertex list, one vertex per index, read from the streams.
    static void CreateUIVertexStream(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
        managed::List<Color32>* colors, managed::List<Vector2>* uv0S, managed::List<Vector2>* uv1S,
        managed::List<Vector3>* normals, managed::List<Vector4>* tangents, managed::List<int32_t>* indices);
};
RADIR_MANAGED_TYPE(CanvasRenderer);
} // namespace RadirEngine
