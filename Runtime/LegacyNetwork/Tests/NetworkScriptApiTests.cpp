#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/LegacyNetwork/HostDataConversion.h"
#include "Runtime/LegacyNetwork/LocalAddresses.h"
#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/LegacyNetwork/StatePacker.h"
#include "Runtime/LegacyNetwork/Tests/NetworkTestSupport.h"
#include "Runtime/LegacyNetwork/Tests/StreamBytes.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Networking/BitStream.h"
#include "ScriptApi/Networking/NetworkMessageInfo.h"
#include "ScriptApi/Networking/NetworkPlayer.h"
#include "ScriptApi/Networking/NetworkView.h"
#include "ScriptApi/Networking/NetworkViewID.h"

using transport::BitStream;

namespace
{
class NetworkScriptApiTest : public NetworkTest
{
protected:
    RadirEngine::BitStream* ScriptStream(StatePacker* packer)
    {
        auto* stream
            = static_cast<RadirEngine::BitStream*>(managed::NewObject(managed::ClassOf<RadirEngine::BitStream>()));
        stream->m_Ptr = packer;
        return stream;
    }

    // The message of the managed exception the call raised, or "(nothing raised)".
    template<class F> static std::string RaisedMessage(F&& call)
    {
        try
        {
            call();
        }
        catch (const managed::ThrownException& thrown)
        {
            managed::Exception* exception = thrown.GetException();
            return exception->message != nullptr ? exception->message->ToUTF8() : "";
        }
        return "(nothing raised)";
    }
};

int gRemoteAddressCalls = 0;

managed::String* RecordingRemoteAddress(int32_t)
{
    ++gRemoteAddressCalls;
    return managed::String::NewFromUTF8("remote");
}
} // namespace

TEST_F(NetworkScriptApiTest, BoolsAreNormalisedAndStreamsWithoutTheirPackerRaise)
{
    BitStream bits;
    StatePacker writer(bits, false);
    RadirEngine::BitStream* stream = ScriptStream(&writer);
    int32_t five = 5;
    stream->Serializeb(five);
    EXPECT_EQ(five, 1);
    EXPECT_EQ(bits.GetNumberOfBitsUsed(), 1u);
    EXPECT_TRUE(stream->get_isWriting());
    EXPECT_FALSE(stream->get_isReading());

    bits.ResetReadPointer();
    StatePacker reader(bits, true);
    stream->m_Ptr = &reader;
    bool flag = false;
    stream->SerializeValue(flag);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(stream->get_isReading());
    EXPECT_FALSE(stream->get_isWriting());

    stream->m_Ptr = nullptr;
    int32_t value = 0;
    EXPECT_EQ(RaisedMessage([&] { stream->Serializei(value); }), "CHECK_PTR");
    EXPECT_EQ(RaisedMessage([&] { stream->get_isReading(); }), "CHECK_PTR");
    RadirEngine::Vector3 vector {};
    EXPECT_EQ(RaisedMessage([&] { stream->SerializeValue(vector); }), "CHECK_PTR");
}

TEST_F(NetworkScriptApiTest, CharsKeepTheirHighByteAndValuesRoundTripThroughTheScriptStream)
{
    BitStream bits;
    bits.WriteUInt8(0x41);
    StatePacker reader(bits, true);
    RadirEngine::BitStream* stream = ScriptStream(&reader);
    char16_t character = u'\u0142';
    stream->SerializeValue(character);
    EXPECT_EQ(character, u'\u0141');

    BitStream written;
    StatePacker writer(written, false);
    stream->m_Ptr = &writer;
    int16_t shortValue = -2;
    float number = 0.25f;
    RadirEngine::NetworkPlayer player {7};
    RadirEngine::NetworkViewID id {0, 12, 0};
    managed::String* text = managed::String::NewFromUTF8("caf\xC3\xA9");
    stream->SerializeValue(shortValue);
    stream->SerializeValue(number);
    stream->SerializeValue(player);
    stream->SerializeValue(id);
    stream->SerializeValue(text);
    // Typed values in network order: the short, then the float.
    const std::vector<uint8_t> bytes = StreamBytes(written);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
        (std::vector<uint8_t> {0xFF, 0xFE, 0x3E, 0x80, 0x00, 0x00}));

    StatePacker again(written, true);
    stream->m_Ptr = &again;
    int16_t shortRead = 0;
    float numberRead = 0;
    RadirEngine::NetworkPlayer playerRead {0};
    RadirEngine::NetworkViewID idRead {0, 0, 0};
    managed::String* textRead = nullptr;
    stream->SerializeValue(shortRead);
    stream->SerializeValue(numberRead);
    stream->SerializeValue(playerRead);
    stream->SerializeValue(idRead);
    stream->SerializeValue(textRead);
    EXPECT_EQ(shortRead, -2);
    EXPECT_EQ(numberRead, 0.25f);
    EXPECT_EQ(playerRead, player);
    EXPECT_EQ(idRead.b, 12);
    ASSERT_NE(textRead, nullptr);
    EXPECT_EQ(textRead->ToUTF8(), "caf\xC3\xA9");
}

TEST_F(NetworkScriptApiTest, EqualViewIdsAreEqualEveryWayAndTheTextNamesTheKind)
{
    const RadirEngine::NetworkViewID first {2, 5, 1};
    const RadirEngine::NetworkViewID second {2, 5, 1};
    const RadirEngine::NetworkViewID otherType {2, 5, 0};
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first != second);
    EXPECT_TRUE(first.Equals(managed::Box(second)));
    EXPECT_EQ(first.GetHashCode(), second.GetHashCode());
    EXPECT_FALSE(first == otherType);
    EXPECT_FALSE(first.Equals(managed::Box(RadirEngine::NetworkPlayer {5})));
    const RadirEngine::NetworkViewID unassigned = RadirEngine::NetworkViewID::Unassigned();
    EXPECT_TRUE(unassigned == unassigned);
    EXPECT_EQ(first.ToString()->ToUTF8(), "SceneID: 5 Level Prefix: 2");
    EXPECT_EQ(otherType.ToString()->ToUTF8(), "AllocatedID: 5");
}

TEST_F(NetworkScriptApiTest, TheLocalPlayerUsesTheLocalCallsAndAddressPlayersAreRefused)
{
    NetworkManager& server = MakeManager();
    ASSERT_TRUE(server.InitializeServer(4, 0, "127.0.0.1"));
    SetGameManager(kNetworkManagerSlot, &server);
    const RadirEngine::NetworkPlayer local {0};
    gRemoteAddressCalls = 0;
    const char* remoteName = "RadirEngine.NetworkPlayer::Internal_GetIPAddress";
    void* previous = managed::InternalCalls::Resolve(remoteName);
    managed::InternalCalls::Replace(remoteName, reinterpret_cast<const void*>(&RecordingRemoteAddress));
    EXPECT_EQ(local.GetIpAddress()->ToUTF8(), GetLocalIP());
    EXPECT_EQ(local.GetPort(), server.GetOwnPort());
    EXPECT_EQ(local.GetGuid()->ToUTF8(), server.GetLocalGUIDText());
    EXPECT_EQ(gRemoteAddressCalls, 0);
    EXPECT_EQ(RadirEngine::NetworkPlayer {3}.GetIpAddress()->ToUTF8(), "remote");
    EXPECT_EQ(gRemoteAddressCalls, 1);
    managed::InternalCalls::Replace(remoteName, previous);
    EXPECT_EQ(server.GetPlayerIPText(3), "");
    EXPECT_EQ(RadirEngine::NetworkPlayer {3}.GetPort(), 0);
    EXPECT_EQ(RadirEngine::NetworkPlayer {3}.GetGuid()->ToUTF8(), "0");
    EXPECT_EQ(RadirEngine::NetworkPlayer {12}.ToString()->ToUTF8(), "12");
    EXPECT_TRUE(RadirEngine::NetworkPlayer {4}.Equals(managed::Box(RadirEngine::NetworkPlayer {4})));
    EXPECT_EQ(RadirEngine::NetworkPlayer::Unassigned().index, -1);

    // The server owns scene ids and batch 0.
    EXPECT_TRUE((RadirEngine::NetworkViewID {0, 3, 1}.IsMine()));
    EXPECT_EQ((RadirEngine::NetworkViewID {0, 60, 0}.GetOwner().index), -1);

    LogEntries().clear();
    const RadirEngine::NetworkPlayer made
        = RadirEngine::NetworkPlayer::FromAddress(managed::String::NewFromUTF8("10.0.0.1"), 80);
    EXPECT_EQ(made.index, 0);
    EXPECT_TRUE(Logged("Creating a NetworkPlayer from an address and port is not supported"));
}

TEST_F(NetworkScriptApiTest, ViewsAreFoundByIdAndAMessageInfoWithoutAnIdHasNoView)
{
    NetworkManager& manager = MakeManager();
    SetGameManager(kNetworkManagerSlot, &manager);
    Radir::GameObject* object = CreateGameObject("Viewed", "Transform", "NetworkView", nullptr);
    auto* view = static_cast<NetworkView*>(object->GetComponentByClass(NetworkView::kClassID));
    view->AssignViewID(NetworkViewID::FromSceneID(12));

    auto* wrapper = RadirEngine::NetworkView::FindById(RadirEngine::NetworkViewID {0, 12, 1});
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(wrapper), GetManagedWrapper(view));
    EXPECT_EQ(RadirEngine::NetworkView::FindById(RadirEngine::NetworkViewID {0, 13, 1}), nullptr);

    RadirEngine::NetworkMessageInfo info {1.0, {1}, {0, 12, 1}};
    EXPECT_EQ(info.GetNetworkView(), wrapper);
    LogEntries().clear();
    info.m_ViewID = RadirEngine::NetworkViewID::Unassigned();
    EXPECT_EQ(info.GetNetworkView(), nullptr);
    EXPECT_TRUE(Logged("No NetworkView is assigned to this NetworkMessageInfo object."));
    EXPECT_FALSE(Logged("not found during lookup"));
    DestroyObjectWithChecks(object, true);
}

TEST_F(NetworkScriptApiTest, HostDataCarriesEveryFieldBothWays)
{
    HostRecord record;
    record.nat = true;
    record.gameType = "type";
    record.gameName = "name";
    record.connectedPlayers = 3;
    record.playerLimit = 9;
    record.ip = {"10.0.0.1", "192.168.1.4"};
    record.port = 25000;
    record.passwordProtected = true;
    record.comment = "comment";
    record.guid = "1234";
    RadirEngine::HostData* host = HostRecordToScript(record);
    EXPECT_TRUE(host->get_useNat());
    EXPECT_EQ(host->get_gameName()->ToUTF8(), "name");
    ASSERT_EQ(host->get_ip()->GetLength(), 2u);
    EXPECT_EQ((*host->get_ip())[1]->ToUTF8(), "192.168.1.4");
    EXPECT_EQ(host->get_playerLimit(), 9);
    const HostRecord back = HostRecordFromScript(*host);
    EXPECT_EQ(back.nat, record.nat);
    EXPECT_EQ(back.gameType, record.gameType);
    EXPECT_EQ(back.gameName, record.gameName);
    EXPECT_EQ(back.connectedPlayers, record.connectedPlayers);
    EXPECT_EQ(back.playerLimit, record.playerLimit);
    EXPECT_EQ(back.ip, record.ip);
    EXPECT_EQ(back.port, record.port);
    EXPECT_EQ(back.passwordProtected, record.passwordProtected);
    EXPECT_EQ(back.comment, record.comment);
    EXPECT_EQ(back.guid, record.guid);

    // A script-made record with nothing set converts to empty texts and no addresses.
    auto* empty = managed::New<RadirEngine::HostData>();
    empty->set_passwordProtected(true);
    const HostRecord bare = HostRecordFromScript(*empty);
    EXPECT_TRUE(bare.gameName.empty() && bare.guid.empty() && bare.ip.empty());
    EXPECT_TRUE(bare.passwordProtected);
}
