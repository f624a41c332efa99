#pragma once

#include "Platform/NetworkTransport/BitStream.h"
#include "Platform/NetworkTransport/NetworkAddress.h"
#include "Platform/NetworkTransport/TransportPeer.h"
#include "Runtime/LegacyNetwork/NetworkViewID.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>
#include <vector>

class StatePacker;
struct NetworkPlayerRecord;

// Who sent a state or an RPC, when (seconds, -1 unknown) and for which view; the script struct's
// layout.
struct NetworkMessageInfo
{
    double timestamp = -1.0;
    int32_t sender = -1;
    NetworkViewID viewID;
};
static_assert(sizeof(NetworkMessageInfo) == 24);

// Puts one game object on the legacy network: its view id, the component whose state it
// synchronises, the players in its scope and the ones that already have its initial state.
// States go out through SendState (the manager calls it at the send rate) and come in through
// UnpackState after the manager's checks; RPCs addressed to its id reach the scripts of its game
// object. Main thread only.
class NetworkView : public Behaviour
{
    RADIR_OBJECT_CLASS(NetworkView, Behaviour, 148)

public:
    enum StateSynchronization : int32_t
    {
        kSyncOff = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    static void InitializeClass();

    void Reset() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    void SendState(const transport::NetworkAddress& target, bool broadcast);
    void SendStateToAllButOwner() { SendState(m_OwnerAddress, true); }
    bool PackState(transport::BitStream& stream, std::vector<uint8_t>* newRecord, const uint8_t* previousRecord,
        int32_t previousSize, uint8_t messageID);
    void UnpackState(transport::BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID);

    void AssignViewID(const NetworkViewID& id);
    void AssignSceneViewID();
    const NetworkViewID& GetViewID() const { return m_ViewID; }
    const transport::NetworkAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    Object* GetObserved() const;
    void SetObserved(Object* observed);
    int32_t GetGroup() const { return m_Group; }
    void SetGroup(int32_t group) { m_Group = group; }
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int32_t mode);
    bool HasReceivedInitialState() const { return m_HasReceivedInitialState; }
    const std::vector<uint8_t>& GetLastSentState() const { return m_LastSentState; }
    // Updates travel reliable ordered in delta mode, else unreliable sequenced.
    transport::TransportReliability GetUpdateReliability() const;

    // Per player slot.
    void SetPlayerScope(uint32_t slot, bool inScope);
    bool IsPlayerInScope(uint32_t slot);
    void SetInitialStateSent(uint32_t slot, bool sent);
    bool WasInitialStateSent(uint32_t slot) const;
    void ResetPlayerTracking();

    static void ReceiveRPC(transport::RPCParameters* parameters);

    ListNode<NetworkView>& GetSyncListNode() { return m_SyncListNode; }
    ListNode<NetworkView>& GetAllViewsNode() { return m_AllViewsNode; }

private:
    bool SerializeState(StatePacker& packer, const NetworkMessageInfo& info);
    void SendToPlayers(const std::vector<const NetworkPlayerRecord*>& players, const transport::BitStream& message,
        transport::TransportReliability reliability, bool initial);

    NetworkViewID m_ViewID;
    PPtr<Component> m_Observed;
    transport::NetworkAddress m_OwnerAddress;
    int32_t m_Group = 0;
    int32_t m_StateSynchronization = kReliableDeltaCompressed;
    std::vector<uint8_t> m_LastSentState;
    std::vector<uint8_t> m_LastReceivedState;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
    ListNode<NetworkView> m_SyncListNode;
    ListNode<NetworkView> m_AllViewsNode;
    bool m_HasReceivedInitialState = false;
};

// Registers NetworkView::ReceiveRPC with the manager's peer under an RPC method's name; the
// script bridge calls it for every RPC method it finds.
void RegisterRPCName(const char* name);

template<class TransferFunction> void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", 16);
}
