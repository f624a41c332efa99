#pragma once

#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Math/Vector4.h"
#include "ScriptApi/Widgets/Graphics/ClippedGraphic.h"

#include <cstdint>

namespace RadirEngine
{
struct Sprite;
}

// Image, the graphic that draws a sprite, and its draw modes and fill shapes.
namespace RadirEngine::UI
{
enum class ImageDrawMode : int32_t
{
    Simple = 0,
    Sliced = 1,
    Tiled = 2,
    Filled = 3,
};
RADIR_MANAGED_TYPE(ImageDrawMode);

// What fillStart means depends on the shape: an edge (0 left or bottom), a pivot corner (0
// bottom-left, clockwise), a half's middle edge or the sweep's start (0 bottom, then right, top,
// left).
enum class ImageFillShape : int32_t
{
    Horizontal = 0,
    Vertical = 1,
    QuarterCircle = 2,
    HalfCircle = 3,
    FullCircle = 4,
};
RADIR_MANAGED_TYPE(ImageFillShape);

// A sprite drawn stretched, nine-sliced, tiled or partly filled, with its native and preferred
// sizes and an optional alpha test for pointer hits. Mesh generation is in ImageMesh.cpp; it uses
// class-wide scratch arrays, so it runs on the main thread, one image at a time.
struct Image : ClippedGraphic
{
    Sprite* m_Sprite;
    Sprite* m_OverrideSprite;
    ImageDrawMode m_Type;
    bool m_PreserveAspect;
    bool m_FillCenter;
    ImageFillShape m_FillMethod;
    float m_FillAmount;
    bool m_FillClockwise;
    int32_t m_FillOrigin;
    float m_EventAlphaThreshold;

    static inline managed::ArrayOf<Vector2>* s_VertScratch = nullptr;
    static inline managed::ArrayOf<Vector2>* s_UVScratch = nullptr;
    static inline managed::ArrayOf<Vector3>* s_Xy = nullptr;
    static inline managed::ArrayOf<Vector3>* s_Uv = nullptr;

    void Construct();
    static void StaticConstruct();

    Sprite* GetSprite() { return m_Sprite; }
    void SetSprite(Sprite* value);
    Sprite* GetDisplayedSprite();
    void SetSubstituteSprite(Sprite* value);
    ImageDrawMode GetDrawMode() { return m_Type; }
    void SetDrawMode(ImageDrawMode value);
    bool GetKeepAspect() { return m_PreserveAspect; }
    void SetKeepAspect(bool value);
    bool GetDrawCentre() { return m_FillCenter; }
    void SetDrawCentre(bool value);
    ImageFillShape GetFillShape() { return m_FillMethod; }
    void SetFillShape(ImageFillShape value);
    float GetFillFraction() { return m_FillAmount; }
    void SetFillFraction(float value);
    bool GetClockwise() { return m_FillClockwise; }
    void SetClockwise(bool value);
    int32_t GetFillStart() { return m_FillOrigin; }
    void SetFillStart(int32_t value);
    float GetHitAlphaThreshold() { return m_EventAlphaThreshold; }
    void SetHitAlphaThreshold(float value) { m_EventAlphaThreshold = value; }

    Texture* GetMainTexture();
    bool HasBorder();
    float GetPixelsPerUnit();
    void SetNativeSize();
    void BeforeSave() { }
    void AfterLoad();

    void CalculateLayoutInputHorizontal() { }
    void CalculateLayoutInputVertical() { }
    float GetMinWidth() { return 0.0f; }
    float GetPreferredWidth();
    float GetFlexibleWidth() { return -1.0f; }
    float GetMinHeight() { return 0.0f; }
    float GetPreferredHeight();
    float GetFlexibleHeight() { return -1.0f; }
    int32_t GetLayoutPriority() { return 0; }

    bool IsHitValid(Vector2 screenPoint, Camera* eventCamera);
    Vector2 MapToSprite(Vector2 local, Rect rect);

    // Mesh generation.
    void OnPopulateMesh(VertexHelper* helper);
    Vector4 GetDrawingRect(bool keepAspect);
    void BuildSimple(VertexHelper* helper, bool keepAspect);
    void BuildSliced(VertexHelper* helper);
    void BuildTiled(VertexHelper* helper);
    void BuildFilled(VertexHelper* helper, bool keepAspect);
    static Vector4 FitBorders(Vector4 border, Rect rect);
    static void AddQuad(
        VertexHelper* helper, Vector2 posMin, Vector2 posMax, Color32 color, Vector2 uvMin, Vector2 uvMax);
    static void AddQuad(VertexHelper* helper, managed::ArrayOf<Vector3>* quadPositions, Color32 color,
        managed::ArrayOf<Vector3>* quadUVs);
    static bool CutRadial(
        managed::ArrayOf<Vector3>* xy, managed::ArrayOf<Vector3>* uv, float fill, bool clockwise, int32_t corner);
    static void CutRadialCorner(managed::ArrayOf<Vector3>* corners, float cos, float sin, bool invert, int32_t corner);

private:
    float PreferredSize(int32_t axis);
    static void EnsureScratch();
};
RADIR_MANAGED_TYPE(Image);
} // namespace RadirEngine::UI
