#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"

#include <cstdint>

namespace RadirEngine
{
struct Material;
struct Mesh;
struct Texture;
struct UIVertex;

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

    // The whole-vertex conversions of the UI mesh builder: a vertex list into six parallel streams
    // (and the indices 0..n-1), and the streams back into one vertex per index.
    static void SplitUIVertexStreams(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
        managed::List<Color32>* colors, managed::List<Vector2>* uv0s, managed::List<Vector2>* uv1s,
        managed::List<Vector3>* normals, managed::List<Vector4>* tangents, managed::List<int32_t>* indices);
    static void SplitUIVertexStreams(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
        managed::List<Color32>* colors, managed::List<Vector2>* uv0s, managed::List<Vector2>* uv1s,
        managed::List<Vector3>* normals, managed::List<Vector4>* tangents);
    static void CreateUIVertexStream(managed::List<UIVertex>* vertices, managed::List<Vector3>* positions,
        managed::List<Color32>* colors, managed::List<Vector2>* uv0s, managed::List<Vector2>* uv1s,
        managed::List<Vector3>* normals, managed::List<Vector4>* tangents, managed::List<int32_t>* indices);
};
RADIR_MANAGED_TYPE(CanvasRenderer);
} // namespace RadirEngine
