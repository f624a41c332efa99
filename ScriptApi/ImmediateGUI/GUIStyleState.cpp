/*
 * Implements one state of a style as a managed wrapper around a native record. Construct gives the
 * wrapper a record of its own through Init, while FromStyle and FromDeserialization wrap a pointer
 * supplied by a style. m_SourceStyle tells the two kinds apart, and Finalize relies on it to
 * decide whether to release the record. The background is held both in the record and in
 * m_Background, and SetBackground keeps the two in step.
 */
#include "ScriptApi/ImmediateGUI/GUIStyleState.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/Rendering/Texture.h"

namespace RadirEngine
{
namespace
{
GUIStyleState* NewView(GUIStyle* style, void* source)
{
    auto* state = static_cast<GUIStyleState*>(managed::NewObject(managed::ClassOf<GUIStyleState>()));
    if (state == nullptr)
        managed::RaiseOutOfMemory();
    // Sets the style link and the pointer without going through Init, so a view never gets a
    // record of its own.
    state->ConstructForStyle(style, source);
    return state;
}
} // namespace

void GUIStyleState::Construct()
{
    // Leaves m_SourceStyle alone. It has to be null for a state built this way, or Finalize would
    // skip Cleanup and the record made by Init would leak.
    Init();
}

void GUIStyleState::ConstructForStyle(GUIStyle* sourceStyle, void* source)
{
    // A view needs a non-null style here: with null, Finalize would take the borrowed record for
    // its own and clean it up under the style.
    m_SourceStyle = sourceStyle;
    m_Ptr = source;
}

void GUIStyleState::Finalize()
{
    // A view's record belongs to its style.
    if (m_SourceStyle == nullptr)
        Cleanup();
}

GUIStyleState* GUIStyleState::FromStyle(GUIStyle* style, void* source)
{
    GUIStyleState* state = NewView(style, source);
    // get_background returns only the cached field, so a new view must read the texture from the
    // record once or it would report none.
    state->m_Background = state->GetBackgroundInternal();
    return state;
}

GUIStyleState* GUIStyleState::FromDeserialization(GUIStyle* style, void* source)
{
    GUIStyleState* state = NewView(style, source);
    // Differs from FromStyle only in the internal call that reads the background, which is the one
    // meant for use during deserialization.
    state->m_Background = state->GetBackgroundInternalFromDeserialization();
    return state;
}

void GUIStyleState::SetBackground(Texture2D* texture)
{
    // Writes the record first, then the cached copy. Without the second write the getter would go
    // on returning the old texture.
    SetBackgroundInternal(texture);
    m_Background = texture;
}

void GUIStyleState::Init()
{
    RADIR_INTERNAL_CALL(void (*)(GUIStyleState*), "RadirEngine.GUIStyleState::Init()")(this);
}
void GUIStyleState::Cleanup()
{
    RADIR_INTERNAL_CALL(void (*)(GUIStyleState*), "RadirEngine.GUIStyleState::Cleanup()")(this);
}
void GUIStyleState::SetBackgroundInternal(Texture2D* texture)
{
    // The string names the native function by its full managed signature, so it has to change
    // together with the parameter list.
    RADIR_INTERNAL_CALL(
        void (*)(GUIStyleState*, Texture2D*), "RadirEngine.GUIStyleState::SetBackgroundInternal(RadirEngine.Texture2D)")
    (this, texture);
}
Texture2D* GUIStyleState::GetBackgroundInternal()
{
    return RADIR_INTERNAL_CALL(Texture2D * (*)(GUIStyleState*), "RadirEngine.GUIStyleState::GetBackgroundInternal()")(
        this);
}
Texture2D* GUIStyleState::GetBackgroundInternalFromDeserialization()
{
    return RADIR_INTERNAL_CALL(
        Texture2D * (*)(GUIStyleState*), "RadirEngine.GUIStyleState::GetBackgroundInternalFromDeserialization()")(this);
}
void GUIStyleState::INTERNAL_set_textColor(Color& color)
{
    // The native side takes the colour by address. SetTextColor passes its own by-value parameter,
    // so the pointer is good only for the length of this call.
    RADIR_INTERNAL_CALL(
        void (*)(GUIStyleState*, Color*), "RadirEngine.GUIStyleState::INTERNAL_set_textColor(RadirEngine.Color&)")
    (this, &color);
}

RADIR_MANAGED_CLASS(GUIStyleState, managed::Object, "RadirEngine", "GUIStyleState")
{
    builder.Serializable();
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_FIELD(m_SourceStyle).Private();
    RADIR_FIELD(m_Background).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructForStyle);
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(FromStyle);
    RADIR_METHOD(FromDeserialization);
    RADIR_METHOD(get_background);
    RADIR_METHOD(set_background);
    RADIR_METHOD(SetBackground).Private();
    RADIR_METHOD(SetTextColor);
    RADIR_METHOD(Init).Private();
    RADIR_METHOD(Cleanup).Private();
    RADIR_METHOD(SetBackgroundInternal).Private();
    RADIR_METHOD(GetBackgroundInternal).Private();
    RADIR_METHOD(GetBackgroundInternalFromDeserialization).Private();
    RADIR_METHOD(INTERNAL_set_textColor).Private();
}
} // namespace RadirEngine
