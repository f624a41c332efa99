#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkViewID.h"

#include <cstdint>

namespace RadirEngine
{
// The stream of one network serialisation callback; its field is the native stream, valid only
// during that callback. Each SerializeValue writes the value when the stream is writing and
// overwrites it when it is reading.
struct BitStream : managed::Object
{
    void* m_Ptr;

    // The lossy overloads without a precision pass this one.
    static constexpr float kDefaultMaxDelta = 0.00001f;

    void Serializeb(int32_t& value);
    void Serializec(char16_t& value);
    void Serializes(int16_t& value);
    void Serializei(int32_t& value);
    void Serializef(float& value, float maxDelta);
    static void INTERNAL_CALL_Serializeq(BitStream* self, Quaternion& value, float maxDelta);
    static void INTERNAL_CALL_Serializev(BitStream* self, Vector3& value, float maxDelta);
    static void INTERNAL_CALL_Serializen(BitStream* self, NetworkViewID& value);
    bool get_isReading();
    bool get_isWriting();
    void Serialize(managed::String*& value);

    void SerializeValue(bool& value);
    void SerializeValue(char16_t& value);
    void SerializeValue(int16_t& value);
    void SerializeValue(int32_t& value);
    void SerializeValue(float& value);
    void SerializeValue(float& value, float maxDelta);
    void SerializeValue(Quaternion& value);
    void SerializeValue(Quaternion& value, float maxDelta);
    void SerializeValue(Vector3& value);
    void SerializeValue(Vector3& value, float maxDelta);
    void SerializeValue(NetworkPlayer& value);
    void SerializeValue(NetworkViewID& value);
    void SerializeValue(managed::String*& value);
};
RADIR_MANAGED_TYPE(BitStream);
} // namespace RadirEngine
