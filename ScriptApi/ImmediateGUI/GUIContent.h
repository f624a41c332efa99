#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
struct Texture;

// What a control shows: a text, an image and a tooltip. Three shared instances save the controls
// an allocation per call; the GUI pass clears them at its end.
struct GUIContent : managed::Object
{
    managed::String* m_Text;
    Texture* m_Image;
    managed::String* m_Tooltip;

    static inline GUIContent* s_Text = nullptr;
    static inline GUIContent* s_Image = nullptr;
    static inline GUIContent* s_TextImage = nullptr;
    static inline GUIContent* s_Blank = nullptr;

    static void StaticConstruct();
    void Construct();
    void ConstructWithText(managed::String* text);
    void ConstructCopy(GUIContent* source);

    managed::String* get_text() { return m_Text; }
    void set_text(managed::String* value) { m_Text = value; }
    Texture* get_image() { return m_Image; }
    void set_image(Texture* value) { m_Image = value; }
    managed::String* get_tooltip() { return m_Tooltip; }
    void set_tooltip(managed::String* value) { m_Tooltip = value; }

    static GUIContent* SharedTempFromText(managed::String* text);
    static GUIContent* SharedTempFromImage(Texture* image);
    static void ClearSharedTemps();
    static GUIContent* Blank();
    // C++ callers reach the shared instances without the runtime's first-use initialisation.
    static void EnsureShared();
};
RADIR_MANAGED_TYPE(GUIContent);
} // namespace RadirEngine
