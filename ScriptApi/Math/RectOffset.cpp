/*
 * Wraps a native record of four insets in a managed object and ties the record's lifetime to it.
 * The script constructors call Init before anything else, and the finalizer releases the record
 * through Cleanup. An offset built for a style takes over an existing pointer instead and skips
 * both steps. Property access goes to natives that receive the object itself.
 */
#include "ScriptApi/Math/RectOffset.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Binding/ScriptText.h"

namespace RadirEngine
{
void RectOffset::Construct()
{
    Init();
}

void RectOffset::ConstructWithValues(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    // Has to precede the setters, which write into the native record that Init sets up.
    Init();
    set_left(left);
    set_right(right);
    set_top(top);
    set_bottom(bottom);
}

// No Init here, as the record already exists. A null sourceStyle would mark the record as owned,
// and Finalize would then clean it up.
void RectOffset::ConstructForStyle(managed::Object* sourceStyle, void* source)
{
    m_SourceStyle = sourceStyle;
    m_Ptr = source;
}

// A null m_SourceStyle is the sole sign of ownership. The two script constructors do not write
// that field, so they rely on it being null in a new object.
void RectOffset::Finalize()
{
    // The base finalizer (System.Object's) does nothing, so nothing runs after a raise.
    if (m_SourceStyle == nullptr)
        Cleanup();
}

managed::String* RectOffset::ToString()
{
    return ScriptText::Format("RectOffset(left {0}, right {1}, top {2}, bottom {3})",
        BoxArguments(get_left(), get_right(), get_top(), get_bottom()));
}

// The method name is also pasted into the native's name, so get_left calls
// "RadirEngine.RectOffset::get_left()". Renaming a method here would therefore change which native
// is requested.
#define RADIR_RECT_OFFSET_GETTER(Name)                                                                                 \
    int32_t RectOffset::Name()                                                                                         \
    {                                                                                                                  \
        return RADIR_INTERNAL_CALL(int32_t(*)(RectOffset*), "RadirEngine.RectOffset::" #Name "()")(this);              \
    }
#define RADIR_RECT_OFFSET_SETTER(Name)                                                                                 \
    void RectOffset::Name(int32_t value)                                                                               \
    {                                                                                                                  \
        RADIR_INTERNAL_CALL(void (*)(RectOffset*, int32_t), "RadirEngine.RectOffset::" #Name "(System.Int32)")(      \
            this, value);                                                                                              \
    }

// The horizontal and vertical values have getters only; they are read from the native side, not
// computed here.
RADIR_RECT_OFFSET_GETTER(get_left)
RADIR_RECT_OFFSET_GETTER(get_right)
RADIR_RECT_OFFSET_GETTER(get_top)
RADIR_RECT_OFFSET_GETTER(get_bottom)
RADIR_RECT_OFFSET_GETTER(get_horizontal)
RADIR_RECT_OFFSET_GETTER(get_vertical)
RADIR_RECT_OFFSET_SETTER(set_left)
RADIR_RECT_OFFSET_SETTER(set_right)
RADIR_RECT_OFFSET_SETTER(set_top)
RADIR_RECT_OFFSET_SETTER(set_bottom)
#undef RADIR_RECT_OFFSET_GETTER
#undef RADIR_RECT_OFFSET_SETTER

void RectOffset::Init()
{
    RADIR_INTERNAL_CALL(void (*)(RectOffset*), "RadirEngine.RectOffset::Init()")(this);
}

void RectOffset::Cleanup()
{
    RADIR_INTERNAL_CALL(void (*)(RectOffset*), "RadirEngine.RectOffset::Cleanup()")(this);
}

RADIR_MANAGED_CLASS(RectOffset, managed::Object, "RadirEngine", "RectOffset")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_FIELD(m_SourceStyle).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithValues);
    RADIR_CONSTRUCTOR(ConstructForStyle);
    // Registered as an override so that it takes the place of System.Object's finalizer.
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(ToString);
    RADIR_METHOD(Init).Private();
    RADIR_METHOD(Cleanup).Private();
    RADIR_METHOD(get_left);
    RADIR_METHOD(set_left);
    RADIR_METHOD(get_right);
    RADIR_METHOD(set_right);
    RADIR_METHOD(get_top);
    RADIR_METHOD(set_top);
    RADIR_METHOD(get_bottom);
    RADIR_METHOD(set_bottom);
    RADIR_METHOD(get_horizontal);
    RADIR_METHOD(get_vertical);
}
} // namespace RadirEngine
