#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Assets/ScriptableObject.h"

#include <cstdint>

namespace RadirEngine
{
struct Font;
struct GUISettings;
struct GUIStyle;
struct GUIStyleTable;

// The suffixes a scroll bar appends to its style's name to find its thumb and end buttons; the
// built-in keys of those parts are made with them.
struct GUIScrollbarSuffixes
{
    static constexpr const char* kThumb = "thumb";
    static constexpr const char* kLeftButton = "leftbutton";
    static constexpr const char* kRightButton = "rightbutton";
    static constexpr const char* kUpButton = "upbutton";
    static constexpr const char* kDownButton = "downbutton";
};

// The data asset that gives every GUI control its look: one style per kind of control, further
// named styles, a default font and the text-editing settings. Styles are found by name through a
// table built on demand; an unknown name gets the red error style.
struct GUISkin : ScriptableObject
{
    static constexpr int32_t kBuiltInStyleCount = 20;

    Font* m_Font;
    GUIStyle* m_box;
    GUIStyle* m_button;
    GUIStyle* m_toggle;
    GUIStyle* m_label;
    GUIStyle* m_textField;
    GUIStyle* m_textArea;
    GUIStyle* m_window;
    GUIStyle* m_horizontalSlider;
    GUIStyle* m_horizontalSliderThumb;
    GUIStyle* m_verticalSlider;
    GUIStyle* m_verticalSliderThumb;
    GUIStyle* m_horizontalScrollbar;
    GUIStyle* m_horizontalScrollbarThumb;
    GUIStyle* m_horizontalScrollbarLeftButton;
    GUIStyle* m_horizontalScrollbarRightButton;
    GUIStyle* m_verticalScrollbar;
    GUIStyle* m_verticalScrollbarThumb;
    GUIStyle* m_verticalScrollbarUpButton;
    GUIStyle* m_verticalScrollbarDownButton;
    GUIStyle* m_ScrollView;
    managed::ArrayOf<GUIStyle*>* m_CustomStyles;
    GUISettings* m_Settings;
    GUIStyleTable* m_Styles;

    static inline GUIStyle* s_ErrorStyle = nullptr;
    static inline GUISkin* s_Current = nullptr;

    void Construct();
    void OnEnable() { Refresh(); }
    void Refresh();
    void RebuildStyleTable();
    GUIStyle* TryFindStyle(managed::String* name);
    GUIStyle* LookupStyle(managed::String* name);
    static GUIStyle* ErrorStyle();
    void MakeActive();
    managed::ArrayOf<GUIStyle*>* EnumerateStyles();

    // The built-in slots in the table's order, with their fixed keys.
    GUIStyle*& BuiltInSlot(int32_t index);
    static const char* BuiltInKey(int32_t index);

    Font* get_font() { return m_Font; }
    void set_font(Font* font);
    managed::ArrayOf<GUIStyle*>* get_customStyles() { return m_CustomStyles; }
    void set_customStyles(managed::ArrayOf<GUIStyle*>* styles);
    GUISettings* get_settings() { return m_Settings; }
    GUIStyle* GetSlot(int32_t index) { return BuiltInSlot(index); }
    void SetSlot(int32_t index, GUIStyle* style);
    template<int32_t Index> GUIStyle* GetSlotAt() { return BuiltInSlot(Index); }
    template<int32_t Index> void SetSlotAt(GUIStyle* style) { SetSlot(Index, style); }
};
RADIR_MANAGED_TYPE(GUISkin);
} // namespace RadirEngine
