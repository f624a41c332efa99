#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Color.h"

namespace RadirEngine
{
struct GUIStyle;
struct Texture2D;

// The look of a style in one state (normal, hover, ...). A state made by a script owns its native
// record; one handed out by a style is a view into the style's record and keeps the style alive.
struct GUIStyleState : managed::Object
{
    void* m_Ptr;
    GUIStyle* m_SourceStyle;
    Texture2D* m_Background;

    void Construct();
    void ConstructForStyle(GUIStyle* sourceStyle, void* source);
    void Finalize();
    static GUIStyleState* FromStyle(GUIStyle* style, void* source);
    static GUIStyleState* FromDeserialization(GUIStyle* style, void* source);

    Texture2D* get_background() { return m_Background; }
    void set_background(Texture2D* texture) { SetBackground(texture); }
    void SetBackground(Texture2D* texture);
    void SetTextColor(Color color) { INTERNAL_set_textColor(color); }

    void Init();
    void Cleanup();
    void SetBackgroundInternal(Texture2D* texture);
    Texture2D* GetBackgroundInternal();
    Texture2D* GetBackgroundInternalFromDeserialization();
    void INTERNAL_set_textColor(Color& color);
};
RADIR_MANAGED_TYPE(GUIStyleState);
} // namespace RadirEngine
