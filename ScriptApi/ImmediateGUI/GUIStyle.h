/*
 * Declares the script-side style object and the two argument blocks that carry its draw calls to
 * native code. Most of the style's values live in the native record behind m_Ptr and are reached
 * through the internal calls declared at the end of the struct. The eight state properties and the
 * four offset properties share four indexed accessors, GetState, SetState, GetOffset and
 * SetOffset, each passing a fixed index. Drawing comes in two forms: one takes the hover, active
 * and focus flags from the caller, the other takes a control ID instead.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

#include <cstdint>

namespace RadirEngine
{
// These types appear here only behind pointers, so a declaration is enough. Rect and Color are
// held by value in the argument blocks and need their full headers.
struct Font;
struct GUIContent;
struct GUIStyleState;
struct RectOffset;
struct Texture;

// Handed to the native draw by reference, field by field.
struct Internal_DrawArguments
{
    // The field order and widths are a contract with the native side, so a field can't be moved,
    // added or resized here alone.
    void* target;
    Rect position;
    // The flags are 32-bit integers although the draw methods take bool, so a flag is widened to 0
    // or 1 when it is stored here.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};
RADIR_MANAGED_TYPE(Internal_DrawArguments);

// Starts with the same target and position as Internal_DrawArguments, but here the selection range
// and two colours come before the flags. The two blocks therefore agree only up to position, and
// one can't be passed where the other is expected.
struct Internal_DrawWithTextSelectionArguments
{
    void* target;
    Rect position;
    int32_t firstPos;
    int32_t lastPos;
    Color cursorColor;
    Color selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};
RADIR_MANAGED_TYPE(Internal_DrawWithTextSelectionArguments);

// The script handle of a native style record, which it owns. Its state and offset objects are
// views into that record, made on first access and kept, so one reference always shows the
// style's current values.
struct GUIStyle : managed::Object
{
    // State indexes run from 0 to 7: normal, hover, active and focused, then the same four in
    // their on form. An on state is the plain index plus 4, so hover is 1 and onHover is 5.
    static constexpr int32_t kStateCount = 8;
    // Native offset indexes of border, padding, margin and overflow, the order of the view fields.
    static constexpr int32_t kOffsetIndexes[4] = {0, 2, 1, 3};

    void* m_Ptr;
    // The eight state fields stand in the order of the indexes that the accessors pass, from 0 for
    // normal to 7 for onFocused. A field stays empty until its state is first used, so read it
    // through GetState and not directly.
    GUIStyleState* m_Normal;
    GUIStyleState* m_Hover;
    GUIStyleState* m_Active;
    GUIStyleState* m_Focused;
    GUIStyleState* m_OnNormal;
    GUIStyleState* m_OnHover;
    GUIStyleState* m_OnActive;
    GUIStyleState* m_OnFocused;
    RectOffset* m_Border;
    RectOffset* m_Padding;
    RectOffset* m_Margin;
    RectOffset* m_Overflow;
    Font* m_FontInternal;

    // One setting shared by all styles, on by default. Being inline, the static has a single
    // instance however many sources include this header.
    static inline bool s_DrawKeyboardFocus = true;
    // Null at the start, so callers should go through NoStyle() and not read the field itself.
    static inline GUIStyle* s_NoStyle = nullptr;

    void Construct();
    void ConstructCopy(GUIStyle* other);
    void Finalize();
    void InternalOnAfterDeserialize();
    static GUIStyle* NewStyle();
    static GUIStyle* NoStyle();

    // Returns the cache field itself by reference, so a caller can test the kept view and store a
    // new one through the same expression.
    GUIStyleState*& StateSlot(int32_t index);
    RectOffset*& OffsetSlot(int32_t view);
    GUIStyleState* GetState(int32_t index);
    void SetState(int32_t index, GUIStyleState* value);
    RectOffset* GetOffset(int32_t view);
    void SetOffset(int32_t view, RectOffset* value);
    GUIStyleState* get_normal() { return GetState(0); }
    void set_normal(GUIStyleState* value) { SetState(0, value); }
    GUIStyleState* get_hover() { return GetState(1); }
    void set_hover(GUIStyleState* value) { SetState(1, value); }
    GUIStyleState* get_active() { return GetState(2); }
    void set_active(GUIStyleState* value) { SetState(2, value); }
    GUIStyleState* get_focused() { return GetState(3); }
    void set_focused(GUIStyleState* value) { SetState(3, value); }
    GUIStyleState* get_onNormal() { return GetState(4); }
    void set_onNormal(GUIStyleState* value) { SetState(4, value); }
    GUIStyleState* get_onHover() { return GetState(5); }
    void set_onHover(GUIStyleState* value) { SetState(5, value); }
    GUIStyleState* get_onActive() { return GetState(6); }
    void set_onActive(GUIStyleState* value) { SetState(6, value); }
    GUIStyleState* get_onFocused() { return GetState(7); }
    void set_onFocused(GUIStyleState* value) { SetState(7, value); }
    // The offset accessors pass view indexes, which differ from the native ones in the middle:
    // padding is view 1 but native kOffsetIndexes[1] = 2, and margin is view 2 but native 1.
    // Border (0) and overflow (3) are the same in both.
    RectOffset* get_border() { return GetOffset(0); }
    void set_border(RectOffset* value) { SetOffset(0, value); }
    RectOffset* get_padding() { return GetOffset(1); }
    void set_padding(RectOffset* value) { SetOffset(1, value); }
    RectOffset* get_margin() { return GetOffset(2); }
    void set_margin(RectOffset* value) { SetOffset(2, value); }
    RectOffset* get_overflow() { return GetOffset(3); }
    void set_overflow(RectOffset* value) { SetOffset(3, value); }

    Vector2 GetContentOffset();
    void SetContentOffset(Vector2 value);
    Vector2 GetClipOffset();
    void SetClipOffset(Vector2 value);
    // Asks the native record and does not return m_FontInternal, so the record decides which font
    // is reported.
    Font* GetFont() { return GetFontInternal(); }
    void SetFont(Font* font);
    float GetLineHeight();
    bool HeightDependsOnWidth();
    Vector2 CalcScreenSize(Vector2 contentSize);
    managed::String* ToString();
    static GUIStyle* FromStyleName(managed::String* name);

    void DrawWithArguments(
        void* target, Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void DrawText(Rect position, managed::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void DrawImage(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void DrawContent(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    // Takes a control ID where the draws above take hover, active and focus flags, which leaves
    // those to be worked out from the control.
    void DrawForControl(Rect position, GUIContent* content, int32_t controlID, bool on);
    void DrawForControlOff(Rect position, GUIContent* content, int32_t controlID)
    {
        // Only the on flag is fixed here; the rest passes through unchanged.
        DrawForControl(position, content, controlID, false);
    }
    void DrawCursor(Rect position, GUIContent* content, int32_t controlID, int32_t cursorIndex);
    void DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelected,
        int32_t lastSelected, bool drawSelectionAsComposition);
    // The caret colour at this moment: transparent in the dark half of a flash period.
    static Color CursorColorNow();

    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorIndex);
    int32_t GetCursorStringIndex(Rect position, GUIContent* content, Vector2 pixelPosition);
    int32_t GetNumCharactersThatFitWithinWidth(managed::String* text, float width);
    Vector2 CalcSize(GUIContent* content);
    Vector2 CalcSizeWithConstraints(GUIContent* content, Vector2 constraints);
    float CalcHeight(GUIContent* content, float width);
    // There are two results, so they come back through the reference parameters.
    void CalcMinMaxWidth(GUIContent* content, float& minWidth, float& maxWidth);

    // Internal calls on the record.
    void Init();
    void InitCopy(GUIStyle* other);
    void Cleanup();
    managed::String* get_name();
    void set_name(managed::String* name);
    // A state view is built on an address like this one: GUIStyleState::FromStyle keeps it as
    // m_Ptr and never frees it. It is good only while this style's record exists.
    void* GetStyleStatePtr(int32_t index);
    void AssignStyleState(int32_t index, void* source);
    void* GetRectOffsetPtr(int32_t index);
    void AssignRectOffset(int32_t index, void* source);
    // Enumerated settings such as this one, alignment, clipping and font style are passed as plain
    // int32_t values, so the header needs no enum types.
    int32_t get_imagePosition();
    void set_imagePosition(int32_t value);
    int32_t get_alignment();
    void set_alignment(int32_t value);
    bool get_wordWrap();
    void set_wordWrap(bool value);
    int32_t get_clipping();
    void set_clipping(int32_t value);
    float get_fixedWidth();
    void set_fixedWidth(float value);
    float get_fixedHeight();
    void set_fixedHeight(float value);
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    int32_t get_fontStyle();
    void set_fontStyle(int32_t value);
    bool get_richText();
    void set_richText(bool value);
    Font* GetFontInternal();
    Font* GetFontInternalDuringLoadingThread();
    void SetFontInternal(Font* font);
    // Static, because it applies to no single style's record.
    static void SetDefaultFont(Font* font);
};
RADIR_MANAGED_TYPE(GUIStyle);
} // namespace RadirEngine
