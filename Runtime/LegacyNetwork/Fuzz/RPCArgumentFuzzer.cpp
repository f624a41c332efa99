// libFuzzer entry over received RPC arguments: the payload of an RPC decoded by the declared types
// of a script method's parameters (InvokeRPCOnScripts and the readers of RPCInvocation.cpp). The
// first byte picks the method (value % 4): every value kind, every array kind the network carries,
// the value-type arrays, and parameters it refuses; the rest is the payload. The methods read
// every element they were given. Built by radir_fuzz_target and run by scripts/fuzz, seeded with
// Fuzz/RPCCorpus (payloads written as a sender writes them).
#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/LegacyNetwork/Fuzz/NetworkFuzzStart.h"
#include "Runtime/LegacyNetwork/RPCInvocation.h"
#include "Runtime/Mono/Fuzz/FuzzScriptingStart.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Networking/NetworkMessageInfo.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkViewID.h"
#include "ScriptApi/Networking/RPC.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <cstdlib>
#include <string>

namespace RPCFuzz
{
volatile float gSink = 0.0f;

template<class E> void Touch(managed::ArrayOf<E>* values)
{
    for (uint32_t i = 0; values != nullptr && i < values->GetLength(); ++i)
        gSink = gSink + float(reinterpret_cast<const uint8_t*>(values->Data() + i)[sizeof(E) - 1]);
}

struct RPCReceiver : RadirEngine::MonoBehaviour
{
    void Values(bool flag, int32_t number, float real, managed::String* text, RadirEngine::Vector3 position,
        RadirEngine::Quaternion rotation, RadirEngine::NetworkPlayer player, RadirEngine::NetworkViewID id,
        RadirEngine::NetworkMessageInfo info)
    {
        gSink = float(flag) + float(number) + real + position.x + rotation.w + float(player.index) + float(id.b)
            + float(info.m_TimeStamp) + float(text != nullptr ? text->ToUTF8().size() : 0);
    }
    void Arrays(managed::ArrayOf<bool>* flags, managed::ArrayOf<uint8_t>* bytes, managed::ArrayOf<int32_t>* numbers,
        managed::ArrayOf<float>* reals)
    {
        Touch(flags);
        Touch(bytes);
        Touch(numbers);
        Touch(reals);
    }
    void ValueArrays(managed::ArrayOf<RadirEngine::Vector3>* positions,
        managed::ArrayOf<RadirEngine::Quaternion>* rotations, managed::ArrayOf<RadirEngine::NetworkPlayer>* players,
        managed::ArrayOf<RadirEngine::NetworkViewID>* ids)
    {
        Touch(positions);
        Touch(rotations);
        Touch(players);
        Touch(ids);
    }
    // A byte alone and text arrays are not carried: the call must be refused.
    void Refused(uint8_t value, managed::ArrayOf<managed::String*>* texts)
    {
        gSink = float(value) + float(texts != nullptr ? texts->GetLength() : 0);
    }
};
} // namespace RPCFuzz
RADIR_MANAGED_TYPE(RPCFuzz::RPCReceiver);

namespace RPCFuzz
{
RADIR_MANAGED_CLASS(RPCReceiver, RadirEngine::MonoBehaviour, "", "RPCReceiver")
{
    RADIR_METHOD(Values).Attribute<RadirEngine::RPC>();
    RADIR_METHOD(Arrays).Attribute<RadirEngine::RPC>();
    RADIR_METHOD(ValueArrays).Attribute<RadirEngine::RPC>();
    RADIR_METHOD(Refused).Attribute<RadirEngine::RPC>();
}
const managed::ImageDefinition kImage = managed::MakeImageDefinition<RPCReceiver>("RPCFuzz.dll");
constexpr const char* kMethods[4] = {"Values", "Arrays", "ValueArrays", "Refused"};

// The script library and the receiver's image; a game object holding one receiver.
Radir::GameObject* StartScripts()
{
    StartFuzzNetworkManager("RPCArgumentFuzzer");
    auto* delayedCalls = static_cast<DelayedCallManager*>(
        Object::CreateByClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetGameManager(kDelayedCallManagerSlot, delayedCalls);
    RegisterScriptApi();
    RegisterEngineScriptImage();
    managed::Registry::RegisterImage(kImage);
    StartFuzzScripting("radir-rpc-fuzz-XXXXXX", {kEngineScriptImageName, kImage.name});
    Radir::GameObject* target = CreateGameObject("Target", "Transform", nullptr);
    CoreString addError;
    if (AddComponent(*target, MonoBehaviour::kClassID, ScriptingClassFromName("", "", "RPCReceiver"), &addError)
        == nullptr)
        std::abort();
    return target;
}
} // namespace RPCFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Radir::GameObject* target = RPCFuzz::StartScripts();
    if (size == 0)
        return 0;
    transport::BitStream payload(data + 1, size - 1);
    InvokeRPCOnScripts(*target, RPCFuzz::kMethods[data[0] % 4], payload,
        transport::NetworkAddress::FromHostOrder(0x7F000001, 5), NetworkViewID::FromAllocatedID(42), 1500, 0);
    return 0;
}
