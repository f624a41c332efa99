#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Mono/Serialization/RectOffset.h"
#include "Runtime/Mono/Serialization/ScriptFieldValueProxies.h"
#include "Runtime/ObjectModel/PPtr.h"

#include <cstdint>

// The stored part of the immediate-mode GUI's native style: what a script GUIStyle field saves.
// The GUI module (Runtime/IMGUI) draws and measures with it; serialization needs only its
// defaults, copies and transfer. The background and font references keep their stored type names.
struct GUIStyleTextureReferenceTag
{
    static constexpr const char* kClassName = "Texture2D";
};
struct GUIStyleFontReferenceTag
{
    static constexpr const char* kClassName = "Font";
};

struct GUIStyleState
{
    PPtr<GUIStyleTextureReferenceTag> background;
    float textColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    static const char* GetTypeString() { return "GUIStyleState"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(background, "m_Background");
        // A float colour, marked as a script's colour fields are.
        ScriptColorProxy color {textColor};
        transfer.Transfer(color, "m_TextColor", ScriptColorLayout::kNodeMeta);
    }
};

struct GUIStyle
{
    static constexpr int kStateCount = 8;

    CoreString name;
    // normal, hover, active, focused, then the four "on" states.
    GUIStyleState states[kStateCount];
    RectOffset border;
    RectOffset margin;
    RectOffset padding;
    RectOffset overflow;
    PPtr<GUIStyleFontReferenceTag> font;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = 0;
    float contentOffset[2] = {0.0f, 0.0f};
    // Set by scripts (text fields), never stored: shifts text, cursor and clip like the content offset.
    float clipOffset[2] = {0.0f, 0.0f};
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool stretchWidth = true;
    bool stretchHeight = false;

    static const char* GetTypeString() { return "GUIStyle"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
};

template<class TransferFunction> void GUIStyle::Transfer(TransferFunction& transfer)
{
    static constexpr const char* kStateNames[kStateCount]
        = {"m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    transfer.Transfer(name, "m_Name");
    transfer.Align();
    for (int i = 0; i < kStateCount; ++i)
        transfer.Transfer(states[i], kStateNames[i]);
    transfer.Transfer(border, "m_Border");
    transfer.Transfer(margin, "m_Margin");
    transfer.Transfer(padding, "m_Padding");
    transfer.Transfer(overflow, "m_Overflow");
    transfer.Transfer(font, "m_Font");
    transfer.Transfer(fontSize, "m_FontSize");
    transfer.Transfer(fontStyle, "m_FontStyle");
    transfer.Transfer(alignment, "m_Alignment");
    transfer.Transfer(wordWrap, "m_WordWrap");
    transfer.Transfer(richText, "m_RichText");
    transfer.Align();
    transfer.Transfer(textClipping, "m_TextClipping");
    transfer.Transfer(imagePosition, "m_ImagePosition");
    ScriptVector2Proxy offset {contentOffset};
    transfer.Transfer(offset, "m_ContentOffset", ScriptVector2Layout::kNodeMeta);
    transfer.Transfer(fixedWidth, "m_FixedWidth");
    transfer.Transfer(fixedHeight, "m_FixedHeight");
    transfer.Transfer(stretchWidth, "m_StretchWidth");
    transfer.Transfer(stretchHeight, "m_StretchHeight");
    transfer.Align();
}
