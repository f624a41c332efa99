#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/ScriptBindings/PlayerBindingCalls.h"

namespace
{
constexpr int kInputLastKeyCode = 569;

bool InputGetKeyDownInt(int32_t key)
{
    if (key == 0)
        return false;
    if (key < 0 || key > kInputLastKeyCode)
        RaiseArgumentException("%s", "Invalid KeyCode enum.");
    return GetInputManager().GetKeyDown(key);
}

bool InputGetKeyDownString(ScriptingStringPtr name)
{
    const CoreString text = ScriptingStringToUTF8(name);
    const int32_t key = KeyNameToCode(text.c_str());
    if (key == 0)
        RaiseArgumentException("Input Key named: %s is unknown", text.c_str());
    return GetInputManager().GetKeyDown(key);
}

float InputGetAxis(ScriptingStringPtr name)
{
    return GetInputManager().GetAxis(ScriptingStringToUTF8(name).c_str());
}

float InputGetAxisRaw(ScriptingStringPtr name)
{
    return GetInputManager().GetAxisRaw(ScriptingStringToUTF8(name).c_str());
}

bool InputGetButton(ScriptingStringPtr name)
{
    return GetInputManager().GetButton(ScriptingStringToUTF8(name).c_str());
}

bool InputGetButtonDown(ScriptingStringPtr name)
{
    return GetInputManager().GetButtonDown(ScriptingStringToUTF8(name).c_str());
}

void CheckMouseButton(int32_t button)
{
    if (button < 0 || button > 6)
        RaiseArgumentException("%s", "Invalid mouse button index.");
}

bool InputGetMouseButton(int32_t button)
{
    CheckMouseButton(button);
    return GetInputManager().GetMouseButton(button);
}

bool InputGetMouseButtonDown(int32_t button)
{
    CheckMouseButton(button);
    return GetInputManager().GetMouseButtonDown(button);
}

bool InputGetMouseButtonUp(int32_t button)
{
    CheckMouseButton(button);
    return GetInputManager().GetMouseButtonUp(button);
}

// This platform keeps no axis state that a reset would clear.
void InputResetInputAxes()
{
}

void InputGetMousePosition(Vector3f* result)
{
    const Vector2f& position = GetInputManager().GetMousePosition();
    *result = Vector3f(position.x, position.y, 0.0f);
}

void InputGetMouseScrollDelta(Vector2f* result)
{
    *result = GetInputManager().GetMouseScrollDelta();
}

bool InputGetMousePresent()
{
    return false;
}

bool InputGetAnyKey()
{
    return GetInputManager().GetAnyKey();
}

void InputSetIMECompositionMode(int32_t mode)
{
    GetInputManager().SetIMECompositionMode(mode);
}

ScriptingStringPtr InputGetCompositionString()
{
    return ScriptingStringNew(GetInputManager().GetCompositionString().c_str());
}

void InputSetCompositionCursorPos(const Vector2f* position)
{
    GetInputManager().SetCompositionCursorPos(*position);
}
} // namespace

void RegisterInputBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Input::get_anyKey", InputGetAnyKey),
        RADIR_ENGINE_CALL("Input::get_compositionString", InputGetCompositionString),
        RADIR_ENGINE_CALL("Input::get_mousePresent", InputGetMousePresent),
        RADIR_ENGINE_CALL("Input::GetAxis", InputGetAxis),
        RADIR_ENGINE_CALL("Input::GetAxisRaw", InputGetAxisRaw),
        RADIR_ENGINE_CALL("Input::GetButton", InputGetButton),
        RADIR_ENGINE_CALL("Input::GetButtonDown", InputGetButtonDown),
        RADIR_ENGINE_CALL("Input::GetKeyDownInt", InputGetKeyDownInt),
        RADIR_ENGINE_CALL("Input::GetKeyDownString", InputGetKeyDownString),
        RADIR_ENGINE_CALL("Input::GetMouseButton", InputGetMouseButton),
        RADIR_ENGINE_CALL("Input::GetMouseButtonDown", InputGetMouseButtonDown),
        RADIR_ENGINE_CALL("Input::GetMouseButtonUp", InputGetMouseButtonUp),
        RADIR_ENGINE_CALL("Input::INTERNAL_get_mousePosition", InputGetMousePosition),
        RADIR_ENGINE_CALL("Input::INTERNAL_get_mouseScrollDelta", InputGetMouseScrollDelta),
        RADIR_ENGINE_CALL("Input::INTERNAL_set_compositionCursorPos", InputSetCompositionCursorPos),
        RADIR_ENGINE_CALL("Input::ResetInputAxes", InputResetInputAxes),
        RADIR_ENGINE_CALL("Input::set_imeCompositionMode", InputSetIMECompositionMode),
    };
    ScriptingAddInternalCalls(calls);
}
