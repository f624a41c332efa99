#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Text/TextSettings.h"
#include "ScriptApi/Text/UIVertex.h"
#include "ScriptApi/Widgets/Graphics/ClippedGraphic.h"

#include <cstdint>

namespace RadirEngine
{
struct Font;
struct TextGenerator;
} // namespace RadirEngine

namespace RadirEngine::UI
{
struct TextFormat;

// A string drawn with a font: laid out by a text generator, copied quad by quad into the vertex
// builder in canvas units, snapped as a whole on pixel-perfect canvases, and laid out again when
// its font's atlas is rebuilt. One generator draws; a second answers the preferred sizes.
struct Text : ClippedGraphic
{
    TextFormat* m_FontData;
    managed::String* m_Text;
    TextGenerator* m_TextCache;
    TextGenerator* m_TextCacheForLayout;
    // Set while this text populates its own mesh: the atlas rebuilds that causes are ignored.
    bool m_DisableFontTextureRebuiltCallback;
    managed::ArrayOf<UIVertex>* m_TempVerts;

    static constexpr int32_t kDefaultGeneratorCapacity = 50;

    void Construct();

    TextGenerator* GetGenerator();
    TextGenerator* GetLayoutGenerator();
    Texture* GetMainTexture();
    Font* GetFont();
    void SetFont(Font* value);
    managed::String* GetText();
    // The text setter is overridable: native callers reach a derived text's override through
    // SetText, and an override's base step is StoreText (calling SetText there would recurse).
    void SetText(managed::String* value);
    void StoreText(managed::String* value);

    bool GetRichText();
    void SetRichText(bool value);
    bool GetAutoSize();
    void SetAutoSize(bool value);
    int32_t GetAutoSizeMin();
    void SetAutoSizeMin(int32_t value);
    int32_t GetAutoSizeMax();
    void SetAutoSizeMax(int32_t value);
    int32_t GetAlignment();
    void SetAlignment(int32_t value);
    bool GetGeometryAlign();
    void SetGeometryAlign(bool value);
    int32_t GetFontSize();
    void SetFontSize(int32_t value);
    int32_t GetHorizontalWrap();
    void SetHorizontalWrap(int32_t value);
    int32_t GetVerticalWrap();
    void SetVerticalWrap(int32_t value);
    float GetLineSpacing();
    void SetLineSpacing(float value);
    int32_t GetFontStyle();
    void SetFontStyle(int32_t value);

    float PixelsPerUnit();
    TextSettings BuildSettings(Vector2 extents);
    static Vector2 AnchorPivot(int32_t alignment);
    void HandleFontRebuilt();
    static void HandleFontRebuiltOf(Text* text);
    void UpdateGeometry();
    void OnPopulateMesh(VertexHelper* helper);

    void CalculateLayoutInputHorizontal() { }
    void CalculateLayoutInputVertical() { }
    float GetMinWidth() { return 0.0f; }
    float GetPreferredWidth();
    float GetFlexibleWidth() { return -1.0f; }
    float GetMinHeight() { return 0.0f; }
    float GetPreferredHeight();
    float GetFlexibleHeight() { return -1.0f; }
    int32_t GetLayoutPriority() { return 0; }

    void OnEnable();
    void OnDisable();

private:
    // Stores a changed setting, then marks the vertices and (unless only the geometry moves) the
    // layout dirty.
    template<class T> void StoreSetting(T& field, T value, bool layoutToo = true);
};
RADIR_MANAGED_TYPE(Text);
} // namespace RadirEngine::UI
