#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
struct Font;
}

namespace RadirEngine::UI
{
// Everything that decides how a UI text is laid out, owned and serialized by one text. The enum
// fields hold the engine's font style, text anchor and wrap mode values uninterpreted.
struct TextFormat : managed::Object
{
    Font* m_Font;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    bool m_AutoSize;
    int32_t m_AutoSizeMin;
    int32_t m_AutoSizeMax;
    int32_t m_Alignment;
    bool m_GeometryAlign;
    bool m_RichText;
    int32_t m_HorizontalWrap;
    int32_t m_VerticalWrap;
    float m_LineSpacing;

    static constexpr int32_t kMaxFontSize = 300;

    // Plain field access: the text that owns the record marks what a change makes stale.
    Font* get_font() { return m_Font; }
    void set_font(Font* value) { m_Font = value; }
    int32_t get_fontSize() { return m_FontSize; }
    void set_fontSize(int32_t value) { m_FontSize = value; }
    int32_t get_fontStyle() { return m_FontStyle; }
    void set_fontStyle(int32_t value) { m_FontStyle = value; }
    bool get_autoSize() { return m_AutoSize; }
    void set_autoSize(bool value) { m_AutoSize = value; }
    int32_t get_autoSizeMin() { return m_AutoSizeMin; }
    void set_autoSizeMin(int32_t value) { m_AutoSizeMin = value; }
    int32_t get_autoSizeMax() { return m_AutoSizeMax; }
    void set_autoSizeMax(int32_t value) { m_AutoSizeMax = value; }
    int32_t get_alignment() { return m_Alignment; }
    void set_alignment(int32_t value) { m_Alignment = value; }
    bool get_geometryAlign() { return m_GeometryAlign; }
    void set_geometryAlign(bool value) { m_GeometryAlign = value; }
    bool get_richText() { return m_RichText; }
    void set_richText(bool value) { m_RichText = value; }
    int32_t get_horizontalWrap() { return m_HorizontalWrap; }
    void set_horizontalWrap(int32_t value) { m_HorizontalWrap = value; }
    int32_t get_verticalWrap() { return m_VerticalWrap; }
    void set_verticalWrap(int32_t value) { m_VerticalWrap = value; }
    float get_lineSpacing() { return m_LineSpacing; }
    void set_lineSpacing(float value) { m_LineSpacing = value; }

    // A record with the defaults texts start from (a record made otherwise is all zero).
    static TextFormat* GetDefault();
    void BeforeSave() { }
    // Sizes into [0, 300], the auto-size limits around the size.
    void AfterLoad();
};
RADIR_MANAGED_TYPE(TextFormat);
} // namespace RadirEngine::UI
