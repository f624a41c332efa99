#pragma once

#include "Runtime/ObjectModel/ScriptingWrapperBinding.h"

#include <cstdint>

// Parameter types of a message besides "none" (0) and an object of a class (its class id).
enum MessageParameterKind : int
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    kMessageParameterScriptObject = 100003,
    kMessageParameterCollision = 100004,
    kMessageParameterVelocityChange = 100005,
    kMessageParameterRootMotion = 100006,
    kMessageParameterCollision2D = 100007,
    kMessageParameterMixerFloat = 100008,
    kMessageParameterMixerSwitch = 100009,
    kMessageParameterColliderUpdate2D = 100010,
};

enum NativeMessageOptions : int
{
    kMessageSendToScripts = 1, // also delivered to classes with an all-messages handler
    kMessageNeverDispatched = 2, // takes no id
    kMessageScriptsOnlyWhenEnabled = 4, // script components receive it only while enabled
};

// A message that components send to the components of their game object. One static record per
// message; the id is assigned at start-up (-1 until then, and for ever with kMessageNeverDispatched).
struct NativeMessage
{
    const char* name;
    const char* parameterTypeName; // the script-side type name, for the few messages that have one
    int messageID;
    int parameterType;
    int options;
};

// The argument of one dispatch. The value holds an integer, a boolean, a float or a pointer (an
// object of the parameter class, or the payload record of a native-only kind); a script object
// travels in its own field.
struct MessageArgument
{
    int parameterType = kMessageParameterNone;
    union
    {
        int32_t intValue;
        bool boolValue;
        float floatValue;
        void* pointerValue;
    } value = {};
    ScriptingObjectPtr scriptObject = nullptr;

    static MessageArgument Int(int32_t v) { return {kMessageParameterInt, {.intValue = v}}; }
    static MessageArgument Bool(bool v) { return {kMessageParameterBool, {.boolValue = v}}; }
    static MessageArgument Float(float v) { return {kMessageParameterFloat, {.floatValue = v}}; }
    static MessageArgument ScriptObject(ScriptingObjectPtr object)
    {
        return {kMessageParameterScriptObject, {}, object};
    }
    // An object (parameter type = its class id) or a native payload record (its kind).
    static MessageArgument Pointer(int parameterType, void* pointer)
    {
        return {parameterType, {.pointerValue = pointer}};
    }
};
static_assert(sizeof(MessageArgument) == 24);
