#include "ScriptApi/Networking/BitStream.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void BitStream::Serializeb(int32_t& value)
{
    RADIR_INTERNAL_CALL(void (*)(BitStream*, int32_t*), "RadirEngine.BitStream::Serializeb(System.Int32&)")
    (this, &value);
}

void BitStream::Serializec(char16_t& value)
{
    RADIR_INTERNAL_CALL(void (*)(BitStream*, char16_t*), "RadirEngine.BitStream::Serializec(System.Char&)")
    (this, &value);
}

void BitStream::Serializes(int16_t& value)
{
    RADIR_INTERNAL_CALL(void (*)(BitStream*, int16_t*), "RadirEngine.BitStream::Serializes(System.Int16&)")
    (this, &value);
}

void BitStream::Serializei(int32_t& value)
{
    RADIR_INTERNAL_CALL(void (*)(BitStream*, int32_t*), "RadirEngine.BitStream::Serializei(System.Int32&)")
    (this, &value);
}

void BitStream::Serializef(float& value, float maxDelta)
{
    RADIR_INTERNAL_CALL(
        void (*)(BitStream*, float*, float), "RadirEngine.BitStream::Serializef(System.Single&,System.Single)")
    (this, &value, maxDelta);
}

void BitStream::INTERNAL_CALL_Serializeq(BitStream* self, Quaternion& value, float maxDelta)
{
    RADIR_INTERNAL_CALL(void (*)(BitStream*, Quaternion*, float),
        "RadirEngine.BitStream::INTERNAL_CALL_Serializeq(RadirEngine.BitStream,RadirEngine.Quaternion&,System.Single)")
    (self, &value, maxDelta);
}

void BitStream::INTERNAL_CALL_Serializev(BitStream* self, Vector3& value, float maxDelta)
{
    RADIR_INTERNAL_CALL(void (*)(BitStream*, Vector3*, float),
        "RadirEngine.BitStream::INTERNAL_CALL_Serializev(RadirEngine.BitStream,RadirEngine.Vector3&,System.Single)")
    (self, &value, maxDelta);
}

void BitStream::INTERNAL_CALL_Serializen(BitStream* self, NetworkViewID& value)
{
    RADIR_INTERNAL_CALL(void (*)(BitStream*, NetworkViewID*),
        "RadirEngine.BitStream::INTERNAL_CALL_Serializen(RadirEngine.BitStream,RadirEngine.NetworkViewID&)")
    (self, &value);
}

bool BitStream::get_isReading()
{
    return RADIR_INTERNAL_CALL(bool (*)(BitStream*), "RadirEngine.BitStream::get_isReading()")(this);
}

bool BitStream::get_isWriting()
{
    return RADIR_INTERNAL_CALL(bool (*)(BitStream*), "RadirEngine.BitStream::get_isWriting()")(this);
}

void BitStream::Serialize(managed::String*& value)
{
    RADIR_INTERNAL_CALL(void (*)(BitStream*, managed::String**), "RadirEngine.BitStream::Serialize(System.String&)")
    (this, &value);
}

void BitStream::SerializeValue(bool& value)
{
    int32_t bits = value ? 1 : 0;
    Serializeb(bits);
    value = bits != 0;
}

void BitStream::SerializeValue(char16_t& value)
{
    Serializec(value);
}

void BitStream::SerializeValue(int16_t& value)
{
    Serializes(value);
}

void BitStream::SerializeValue(int32_t& value)
{
    Serializei(value);
}

void BitStream::SerializeValue(float& value)
{
    Serializef(value, kDefaultMaxDelta);
}

void BitStream::SerializeValue(float& value, float maxDelta)
{
    Serializef(value, maxDelta);
}

void BitStream::SerializeValue(Quaternion& value)
{
    INTERNAL_CALL_Serializeq(this, value, kDefaultMaxDelta);
}

void BitStream::SerializeValue(Quaternion& value, float maxDelta)
{
    INTERNAL_CALL_Serializeq(this, value, maxDelta);
}

void BitStream::SerializeValue(Vector3& value)
{
    INTERNAL_CALL_Serializev(this, value, kDefaultMaxDelta);
}

void BitStream::SerializeValue(Vector3& value, float maxDelta)
{
    INTERNAL_CALL_Serializev(this, value, maxDelta);
}

void BitStream::SerializeValue(NetworkPlayer& value)
{
    int32_t index = value.index;
    Serializei(index);
    value.index = index;
}

void BitStream::SerializeValue(NetworkViewID& value)
{
    INTERNAL_CALL_Serializen(this, value);
}

void BitStream::SerializeValue(managed::String*& value)
{
    Serialize(value);
}

RADIR_MANAGED_CLASS(BitStream, managed::Object, "RadirEngine", "BitStream")
{
    RADIR_FIELD(m_Ptr).Internal();
}
} // namespace RadirEngine
