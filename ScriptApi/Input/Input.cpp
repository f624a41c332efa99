/*
 * Forwards input queries and settings to the engine's internal calls and registers Input, Touch
 * and IMECompositionMode with the scripting runtime. Each wrapper names its call by managed
 * signature and casts it to a matching function pointer. Vectors cross by pointer, while scalars,
 * strings and Touch cross directly. GetAllTouches is the exception: it builds its result from
 * get_touchCount and GetTouch. The builder blocks at the end decide which names scripts see and
 * which stay private.
 */
#include "ScriptApi/Input/Input.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
bool Input::GetKeyDownInt(int32_t key)
{
    // The text in the signature and the function pointer type must be changed together, because
    // the compiler cannot check one against the other.
    return RADIR_INTERNAL_CALL(bool (*)(int32_t), "RadirEngine.Input::GetKeyDownInt(System.Int32)")(key);
}

// Differs from GetKeyDownInt in its name as well as its parameter, so each has its own internal
// call; the GetKeyDown overloads in the header choose between them.
bool Input::GetKeyDownString(managed::String* name)
{
    return RADIR_INTERNAL_CALL(bool (*)(managed::String*), "RadirEngine.Input::GetKeyDownString(System.String)")(name);
}

float Input::GetAxis(managed::String* axisName)
{
    return RADIR_INTERNAL_CALL(float (*)(managed::String*), "RadirEngine.Input::GetAxis(System.String)")(axisName);
}

float Input::GetAxisRaw(managed::String* axisName)
{
    return RADIR_INTERNAL_CALL(float (*)(managed::String*), "RadirEngine.Input::GetAxisRaw(System.String)")(axisName);
}

bool Input::GetButton(managed::String* buttonName)
{
    return RADIR_INTERNAL_CALL(bool (*)(managed::String*), "RadirEngine.Input::GetButton(System.String)")(buttonName);
}

bool Input::GetButtonDown(managed::String* buttonName)
{
    return RADIR_INTERNAL_CALL(bool (*)(managed::String*), "RadirEngine.Input::GetButtonDown(System.String)")(
        buttonName);
}

bool Input::GetMouseButton(int32_t button)
{
    return RADIR_INTERNAL_CALL(bool (*)(int32_t), "RadirEngine.Input::GetMouseButton(System.Int32)")(button);
}

bool Input::GetMouseButtonDown(int32_t button)
{
    return RADIR_INTERNAL_CALL(bool (*)(int32_t), "RadirEngine.Input::GetMouseButtonDown(System.Int32)")(button);
}

bool Input::GetMouseButtonUp(int32_t button)
{
    return RADIR_INTERNAL_CALL(bool (*)(int32_t), "RadirEngine.Input::GetMouseButtonUp(System.Int32)")(button);
}

void Input::ResetInputAxes()
{
    RADIR_INTERNAL_CALL(void (*)(), "RadirEngine.Input::ResetInputAxes()")();
}

Vector3 Input::get_mousePosition()
{
    // The call writes through the pointer instead of returning the vector, which is why the
    // signature ends in an ampersand. Starting from zero keeps the result defined even if nothing
    // is written.
    Vector3 value {};
    RADIR_INTERNAL_CALL(void (*)(Vector3*), "RadirEngine.Input::INTERNAL_get_mousePosition(RadirEngine.Vector3&)")(
        &value);
    return value;
}

Vector2 Input::get_mouseScrollDelta()
{
    Vector2 value {};
    RADIR_INTERNAL_CALL(void (*)(Vector2*), "RadirEngine.Input::INTERNAL_get_mouseScrollDelta(RadirEngine.Vector2&)")(
        &value);
    return value;
}

bool Input::get_mousePresent()
{
    return RADIR_INTERNAL_CALL(bool (*)(), "RadirEngine.Input::get_mousePresent()")();
}

bool Input::get_anyKey()
{
    return RADIR_INTERNAL_CALL(bool (*)(), "RadirEngine.Input::get_anyKey()")();
}

int32_t Input::get_touchCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.Input::get_touchCount()")();
}

Touch Input::GetTouch(int32_t index)
{
    // The whole 68-byte struct comes back by value, unlike the vectors above, so its layout has to
    // agree with the native side.
    return RADIR_INTERNAL_CALL(Touch(*)(int32_t), "RadirEngine.Input::GetTouch(System.Int32)")(index);
}

void Input::set_multiTouchEnabled(bool enabled)
{
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.Input::set_multiTouchEnabled(System.Boolean)")(enabled);
}

void Input::set_imeCompositionMode(IMECompositionMode mode)
{
    RADIR_INTERNAL_CALL(void (*)(IMECompositionMode),
        "RadirEngine.Input::set_imeCompositionMode(RadirEngine.IMECompositionMode)")(mode);
}

managed::String* Input::get_compositionString()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(), "RadirEngine.Input::get_compositionString()")();
}

void Input::set_compositionCursorPos(Vector2 position)
{
    // The pointer refers to this function's own copy of the position and is valid only during the
    // call.
    RADIR_INTERNAL_CALL(void (*)(Vector2*),
        "RadirEngine.Input::INTERNAL_set_compositionCursorPos(RadirEngine.Vector2&)")(&position);
}

managed::ArrayOf<Touch>* Input::GetAllTouches()
{
    // Read once, so that the array length and the loop bound agree.
    const int32_t count = get_touchCount();
    // A negative count gives an empty array; cast directly, -1 would ask for 4294967295 elements.
    // The loop below then runs zero times.
    auto* touches = managed::ArrayOf<Touch>::New(uint32_t(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i)
        touches->Data()[i] = GetTouch(i);
    return touches;
}

// The fields are all private to scripts, which read a touch through the registered methods. Those
// cover the finger id, position, delta, phase and type; the other fields have no accessor here.
RADIR_MANAGED_STRUCT(Touch, "RadirEngine", "Touch")
{
    RADIR_FIELD(m_FingerId).Private();
    RADIR_FIELD(m_Position).Private();
    RADIR_FIELD(m_RawPosition).Private();
    RADIR_FIELD(m_PositionDelta).Private();
    RADIR_FIELD(m_TimeDelta).Private();
    RADIR_FIELD(m_TapCount).Private();
    RADIR_FIELD(m_Phase).Private();
    RADIR_FIELD(m_Type).Private();
    RADIR_FIELD(m_Pressure).Private();
    RADIR_FIELD(m_MaximumPossiblePressure).Private();
    RADIR_FIELD(m_Radius).Private();
    RADIR_FIELD(m_RadiusVariance).Private();
    RADIR_FIELD(m_AltitudeAngle).Private();
    RADIR_FIELD(m_AzimuthAngle).Private();
    RADIR_METHOD(GetFingerId);
    RADIR_METHOD(GetScreenPosition);
    RADIR_METHOD(GetDeltaPosition);
    RADIR_METHOD(GetPhase);
    RADIR_METHOD(GetTouchType);
}

RADIR_MANAGED_ENUM(IMECompositionMode, "RadirEngine", "IMECompositionMode")

RADIR_MANAGED_CLASS(Input, managed::Object, "RadirEngine", "Input")
{
    builder.Sealed();
    // Scripts get the key queries only through the GetKeyDown overloads below; these two targets
    // stay private.
    RADIR_METHOD(GetKeyDownInt).Private();
    RADIR_METHOD(GetKeyDownString).Private();
    // Both overloads share one managed name and differ by parameter type. The casts are needed
    // because the address of an overloaded function is ambiguous without one.
    RADIR_METHOD_AS("GetKeyDown", static_cast<bool (*)(int32_t)>(&Input::GetKeyDown));
    RADIR_METHOD_AS("GetKeyDown", static_cast<bool (*)(managed::String*)>(&Input::GetKeyDown));
    RADIR_METHOD(GetAxis);
    RADIR_METHOD(GetAxisRaw);
    RADIR_METHOD(GetButton);
    RADIR_METHOD(GetButtonDown);
    RADIR_METHOD(GetMouseButton);
    RADIR_METHOD(GetMouseButtonDown);
    RADIR_METHOD(GetMouseButtonUp);
    RADIR_METHOD(ResetInputAxes);
    RADIR_METHOD(get_mousePosition);
    RADIR_METHOD(get_mouseScrollDelta);
    RADIR_METHOD(get_mousePresent);
    RADIR_METHOD(get_anyKey);
    RADIR_METHOD(get_touchCount);
    RADIR_METHOD(GetTouch);
    RADIR_METHOD(set_multiTouchEnabled);
    RADIR_METHOD(set_imeCompositionMode);
    RADIR_METHOD(get_compositionString);
    RADIR_METHOD(set_compositionCursorPos);
    RADIR_METHOD(GetAllTouches);
    // Defined in the header with a constant result, so it makes no internal call.
    RADIR_METHOD(IsTouchSupported);
}
} // namespace RadirEngine
