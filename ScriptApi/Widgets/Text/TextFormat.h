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

    // A record with the defaults texts start from (a record made otherwise is all zero).
    static TextFormat* GetDefault();
    void BeforeSave() { }
    // Sizes into [0, 300], the auto-size limits around the size.
    void AfterLoad();
};
RADIR_MANAGED_TYPE(TextFormat);
} // namespace RadirEngine::UI
