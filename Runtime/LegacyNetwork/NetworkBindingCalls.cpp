#include "Runtime/LegacyNetwork/NetworkBindingCalls.h"

#include "Runtime/LegacyNetwork/LocalAddresses.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/LegacyNetwork/StatePacker.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptApi/Networking/BitStream.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkViewID.h"

#include <string>

namespace
{
using ScriptBitStream = RadirEngine::BitStream;
using ScriptPlayer = RadirEngine::NetworkPlayer;
using ScriptViewID = RadirEngine::NetworkViewID;

// A stream kept after its callback has no packer any more.
StatePacker& Packer(ScriptBitStream* self)
{
    if (self == nullptr || self->m_Ptr == nullptr)
        RaiseNullReferenceException("CHECK_PTR");
    return *static_cast<StatePacker*>(self->m_Ptr);
}

NetworkViewID ToNative(const ScriptViewID& id)
{
    return NetworkViewID {static_cast<uint32_t>(id.a), static_cast<uint32_t>(id.b), static_cast<uint32_t>(id.c)};
}

ScriptViewID ToScript(const NetworkViewID& id)
{
    return ScriptViewID {
        static_cast<int32_t>(id.m_LevelPrefix), static_cast<int32_t>(id.m_ID), static_cast<int32_t>(id.m_Type)};
}

managed::String* NewString(const std::string& text)
{
    return reinterpret_cast<managed::String*>(ScriptingStringNew(text.c_str()));
}

void BitStreamSerializeb(ScriptBitStream* self, int32_t* value)
{
    StatePacker& packer = Packer(self);
    bool flag = *value != 0;
    packer.Serialize(flag);
    *value = flag ? 1 : 0;
}

// Only the low byte travels; reading replaces only the low byte.
void BitStreamSerializec(ScriptBitStream* self, char16_t* value)
{
    StatePacker& packer = Packer(self);
    char low = static_cast<char>(*value & 0xFF);
    packer.Serialize(low);
    *value = static_cast<char16_t>((*value & 0xFF00) | static_cast<uint8_t>(low));
}

void BitStreamSerializes(ScriptBitStream* self, int16_t* value)
{
    Packer(self).Serialize(*value);
}

void BitStreamSerializei(ScriptBitStream* self, int32_t* value)
{
    Packer(self).Serialize(*value);
}

void BitStreamSerializef(ScriptBitStream* self, float* value, float maxDelta)
{
    Packer(self).Serialize(*value, maxDelta);
}

void BitStreamSerializeq(ScriptBitStream* self, RadirEngine::Quaternion* value, float maxDelta)
{
    StatePacker& packer = Packer(self);
    Quaternionf native(value->x, value->y, value->z, value->w);
    packer.Serialize(native, maxDelta);
    *value = RadirEngine::Quaternion {native.x, native.y, native.z, native.w};
}

void BitStreamSerializev(ScriptBitStream* self, RadirEngine::Vector3* value, float maxDelta)
{
    StatePacker& packer = Packer(self);
    Vector3f native(value->x, value->y, value->z);
    packer.Serialize(native, maxDelta);
    *value = RadirEngine::Vector3 {native.x, native.y, native.z};
}

void BitStreamSerializen(ScriptBitStream* self, ScriptViewID* value)
{
    StatePacker& packer = Packer(self);
    NetworkViewID native = ToNative(*value);
    packer.Serialize(native);
    *value = ToScript(native);
}

bool BitStreamGetIsReading(ScriptBitStream* self)
{
    return Packer(self).IsReading();
}

bool BitStreamGetIsWriting(ScriptBitStream* self)
{
    return !Packer(self).IsReading();
}

void BitStreamSerialize(ScriptBitStream* self, managed::String** value)
{
    StatePacker& packer = Packer(self);
    std::string text;
    if (packer.IsWriting() && *value != nullptr)
        text = ScriptingStringToUTF8(reinterpret_cast<ScriptingStringPtr>(*value)).c_str();
    packer.Serialize(text);
    if (packer.IsReading())
        *value = NewString(text);
}

NetworkManager* Manager()
{
    return GetNetworkManagerPtr();
}

managed::String* PlayerGetIPAddress(int32_t index)
{
    return NewString(Manager() != nullptr ? Manager()->GetPlayerIPText(index) : std::string());
}

int32_t PlayerGetPort(int32_t index)
{
    return Manager() != nullptr ? Manager()->GetPlayerPort(index) : 0;
}

managed::String* PlayerGetExternalIP()
{
    return NewString(Manager() != nullptr ? Manager()->GetExternalIPText() : std::string());
}

int32_t PlayerGetExternalPort()
{
    return Manager() != nullptr ? Manager()->GetExternalPort() : 0;
}

managed::String* PlayerGetLocalIP()
{
    return NewString(GetLocalIP());
}

int32_t PlayerGetLocalPort()
{
    return Manager() != nullptr ? Manager()->GetOwnPort() : 0;
}

int32_t PlayerGetPlayerIndex()
{
    return Manager() != nullptr ? Manager()->GetPlayerID() : -1;
}

managed::String* PlayerGetGUID(int32_t index)
{
    return NewString(Manager() != nullptr ? Manager()->GetPlayerGUIDText(index) : std::string("0"));
}

managed::String* PlayerGetLocalGUID()
{
    return NewString(Manager() != nullptr ? Manager()->GetLocalGUIDText() : std::string("0"));
}

void ViewIDGetUnassigned(ScriptViewID* value)
{
    *value = ToScript(NetworkViewID::Unassigned());
}

int32_t ViewIDOwner(const ScriptViewID* value)
{
    return Manager() != nullptr ? Manager()->GetViewIDOwner(ToNative(*value)) : -1;
}

bool ViewIDIsMine(ScriptViewID* value)
{
    return Manager() != nullptr && ViewIDOwner(value) == Manager()->GetPlayerID();
}

void ViewIDGetOwner(ScriptViewID* value, ScriptPlayer* player)
{
    player->index = ViewIDOwner(value);
}

managed::String* ViewIDGetString(ScriptViewID* value)
{
    return NewString(ToNative(*value).ToString());
}

bool ViewIDCompare(ScriptViewID* first, ScriptViewID* second)
{
    return ToNative(*first) == ToNative(*second);
}

managed::Object* MessageInfoNullNetworkView()
{
    return nullptr;
}

ScriptingObjectPtr NetworkViewFind(ScriptViewID* id)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    NetworkView* view = manager != nullptr ? manager->ViewIDToNetworkView(ToNative(*id)) : nullptr;
    return GetManagedWrapper(view);
}

const InternalCallEntry kNetworkCalls[] = {
    RADIR_ENGINE_CALL("BitStream::Serializeb", BitStreamSerializeb),
    RADIR_ENGINE_CALL("BitStream::Serializec", BitStreamSerializec),
    RADIR_ENGINE_CALL("BitStream::Serializes", BitStreamSerializes),
    RADIR_ENGINE_CALL("BitStream::Serializei", BitStreamSerializei),
    RADIR_ENGINE_CALL("BitStream::Serializef", BitStreamSerializef),
    RADIR_ENGINE_CALL("BitStream::INTERNAL_CALL_Serializeq", BitStreamSerializeq),
    RADIR_ENGINE_CALL("BitStream::INTERNAL_CALL_Serializev", BitStreamSerializev),
    RADIR_ENGINE_CALL("BitStream::INTERNAL_CALL_Serializen", BitStreamSerializen),
    RADIR_ENGINE_CALL("BitStream::get_isReading", BitStreamGetIsReading),
    RADIR_ENGINE_CALL("BitStream::get_isWriting", BitStreamGetIsWriting),
    RADIR_ENGINE_CALL("BitStream::Serialize", BitStreamSerialize),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetIPAddress", PlayerGetIPAddress),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetPort", PlayerGetPort),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetExternalIP", PlayerGetExternalIP),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetExternalPort", PlayerGetExternalPort),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetLocalIP", PlayerGetLocalIP),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetLocalPort", PlayerGetLocalPort),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetPlayerIndex", PlayerGetPlayerIndex),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetGUID", PlayerGetGUID),
    RADIR_ENGINE_CALL("NetworkPlayer::Internal_GetLocalGUID", PlayerGetLocalGUID),
    RADIR_ENGINE_CALL("NetworkViewID::INTERNAL_get_unassigned", ViewIDGetUnassigned),
    RADIR_ENGINE_CALL("NetworkViewID::INTERNAL_CALL_Internal_IsMine", ViewIDIsMine),
    RADIR_ENGINE_CALL("NetworkViewID::INTERNAL_CALL_Internal_GetOwner", ViewIDGetOwner),
    RADIR_ENGINE_CALL("NetworkViewID::INTERNAL_CALL_Internal_GetString", ViewIDGetString),
    RADIR_ENGINE_CALL("NetworkViewID::INTERNAL_CALL_Internal_Compare", ViewIDCompare),
    RADIR_ENGINE_CALL("NetworkMessageInfo::NullNetworkView", MessageInfoNullNetworkView),
    RADIR_ENGINE_CALL("NetworkView::INTERNAL_CALL_Find", NetworkViewFind),
};
} // namespace

void RegisterNetworkBindingCalls()
{
    ScriptingAddInternalCalls(kNetworkCalls);
}
