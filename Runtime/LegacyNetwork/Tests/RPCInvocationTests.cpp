#include "Platform/NetworkTransport/StringCompressor.h"
#include "Runtime/LegacyNetwork/RPCInvocation.h"
#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"
#include "Runtime/LegacyNetwork/Tests/RPCTestScripts.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"

using LegacyNetworkTests::RPCLog;
using transport::BitStream;
using transport::NetworkAddress;

namespace
{
class RPCInvocationTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        RPCLog().clear();
        m_Target = CreateGameObject("Target", "Transform", nullptr);
    }
    void TearDown() override
    {
        DestroyObjectWithChecks(m_Target, true);
        NetworkTest::TearDown();
    }

    void AddScript(const char* className)
    {
        CoreString error;
        Object* behaviour
            = AddComponent(*m_Target, MonoBehaviour::kClassID, ScriptingClassFromName("", "", className), &error);
        ASSERT_NE(behaviour, nullptr) << error.c_str();
    }

    void Invoke(BitStream& payload, const char* name = "Ping")
    {
        InvokeRPCOnScripts(*m_Target, name, payload, NetworkAddress::FromHostOrder(0x7F000001, 5),
            NetworkViewID::FromAllocatedID(42), 1500, 0);
    }

    Radir::GameObject* m_Target = nullptr;
};

const char* kParameterMessage = "Failed to invoke arriving RPC method because the parameters didn't match the "
                                "function declaration.";
} // namespace

TEST_F(RPCInvocationTest, TheFirstScriptWithTheMethodReceivesItAndTheInfoIsFilledNotRead)
{
    AddScript("RPCFirst");
    AddScript("RPCSecond");
    BitStream payload;
    payload.WriteInt32(7);
    Invoke(payload);
    EXPECT_EQ(RPCLog(), (std::vector<std::string> {"first 7 1.5 -1 42"}));
    EXPECT_EQ(payload.GetNumberOfUnreadBits(), 0u);
}

TEST_F(RPCInvocationTest, AMismatchOrAnExceptionMovesOnButAMissingAttributeStops)
{
    AddScript("RPCDoubleTaker");
    AddScript("RPCThrower");
    AddScript("RPCSecond");
    BitStream payload;
    payload.WriteInt32(3);
    Invoke(payload);
    EXPECT_EQ(RPCLog(), (std::vector<std::string> {"thrower", "second 3"}));
    EXPECT_TRUE(Logged(std::string(kParameterMessage) + " 'Ping' of 'RPCDoubleTaker'."));
    EXPECT_TRUE(Logged("thrown by the RPC"));

    DestroyObjectWithChecks(m_Target, true);
    m_Target = CreateGameObject("Target", "Transform", nullptr);
    AddScript("RPCUnmarked");
    AddScript("RPCSecond");
    RPCLog().clear();
    payload.ResetReadPointer();
    Invoke(payload);
    EXPECT_TRUE(RPCLog().empty());
    EXPECT_TRUE(Logged("RPC call failed because the function 'Ping' in 'RPCUnmarked' does not have the RPC attribute. "
                       "You need to add the RPC attribute in front of the function declaration"));
}

TEST_F(RPCInvocationTest, PayloadsEndingEarlyAndUnknownNamesAreReported)
{
    AddScript("RPCSecond");
    BitStream shortPayload;
    shortPayload.WriteValueBits(1, 20);
    Invoke(shortPayload);
    EXPECT_TRUE(RPCLog().empty());
    EXPECT_TRUE(Logged(std::string(kParameterMessage) + " 'Ping' of 'RPCSecond'."));

    BitStream payload;
    Invoke(payload, "Nobody");
    EXPECT_TRUE(Logged("RPC call failed because the function 'Nobody' does not exist in any script attached "
                       "to'Target'"));
}

TEST_F(RPCInvocationTest, ParametersDecodeByTypeWithArrayImagesLittleEndian)
{
    AddScript("RPCTypes");
    BitStream payload;
    payload.Write1();
    payload.WriteFloat(2.5f);
    transport::StringCompressor::Instance().EncodeString("hi", 4096, payload);
    payload.WriteInt32(3);
    NetworkViewID::FromAllocatedID(9).Write(payload);
    payload.WriteInt32(2);
    const uint8_t images[] = {0x01, 0x02, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    payload.WriteBytes(images, sizeof(images));
    Invoke(payload, "Take");
    EXPECT_EQ(RPCLog(), (std::vector<std::string> {"types 1 2.5 hi 3 9 [513,-1]"}));
}

TEST_F(RPCInvocationTest, ArrayCountsFromTheWireAreRefusedWhenNegativeOrBeyondThePayload)
{
    AddScript("RPCTypes");
    for (int32_t count : {-1, 3, 0x40000000})
    {
        LogEntries().clear();
        BitStream payload;
        payload.Write0();
        payload.WriteFloat(0.0f);
        transport::StringCompressor::Instance().EncodeString("", 4096, payload);
        payload.WriteInt32(0);
        NetworkViewID::FromAllocatedID(1).Write(payload);
        payload.WriteInt32(static_cast<uint32_t>(count));
        payload.WriteRawUInt32(5);
        payload.WriteRawUInt32(6);
        Invoke(payload, "Take");
        EXPECT_TRUE(RPCLog().empty()) << count;
        EXPECT_TRUE(Logged(std::string(kParameterMessage) + " 'Take' of 'RPCTypes'.")) << count;
    }
}
