// The RPC buffer and the built-in RPCs of network instantiation and destruction: what players
// joining later receive, its removal on request, prefabs cloned for remote instantiations and
// views destroyed for remote destructions.
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/LegacyNetwork/RPCInvocation.h"
#include "Runtime/LegacyNetwork/StatePacker.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/ObjectModel/CloneObject.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <algorithm>

using transport::BitStream;
using transport::NetworkAddress;
using transport::RPCParameters;

namespace
{
// The fields of an instantiation call, read through the packer without records.
struct InstantiateCall
{
    // The group must stay the first field read: NetworkInstantiateRPC reads it alone from the
    // start of the stream, before the rest of the call is parsed.
    int32_t group = 0;
    GUID asset;
    // An index into the prefab's own components, or kWholePrefab when the game object itself is
    // cloned.
    uint8_t componentIndex = 0;
    Vector3f position;
    Quaternionf rotation;
    // One id for each NetworkView of the clone, in the order in which CollectHierarchy meets them.
    std::vector<NetworkViewID> viewIDs;
};

// The largest value of the index byte, so a component can be named by 0 to 254.
constexpr uint8_t kWholePrefab = 255;
// The shortest view id form.
constexpr uint32_t kMinimumViewIDBits = 16;

// The order of the reads is the wire format. Both the ownership check and the instantiation parse
// through here, so the ids that are checked are the ids that get assigned. The read pointer is
// left after the call, and on false the call may be partly filled.
bool ReadInstantiateCall(BitStream& stream, InstantiateCall& call)
{
    StatePacker packer(stream, true);
    packer.Serialize(call.group);
    for (uint32_t& word : call.asset.data)
        packer.Serialize(word);
    char index = 0;
    packer.Serialize(index);
    // The byte is read as a char, which may be signed: 255 can arrive as -1, and the cast turns it
    // back into 255 so that it compares equal to kWholePrefab.
    call.componentIndex = static_cast<uint8_t>(index);
    packer.Serialize(call.position, 0.0f);
    packer.Serialize(call.rotation, 0.0f);
    int32_t count = 0;
    packer.Serialize(count);
    // The count sizes an allocation: it must fit in the bits that follow.
    if (!packer.IsReadOK() || count < 0
        || static_cast<uint64_t>(count) * kMinimumViewIDBits > stream.GetNumberOfUnreadBits())
        return false;
    // With 40 unread bits a count of 2 passes, since it needs at least 32, while 3 would need 48
    // and is rejected above. The product is taken in 64 bits so that a large count cannot wrap
    // around and pass.
    call.viewIDs.resize(static_cast<size_t>(count));
    for (NetworkViewID& id : call.viewIDs)
        packer.Serialize(id);
    // Checked again because 16 bits is only the least an id takes: longer ids can still run past
    // the end of the stream.
    return packer.IsReadOK();
}

// Depth first: a game object's components in order, then its children in order.
void CollectHierarchy(Radir::GameObject& gameObject, std::vector<Radir::Component*>& components)
{
    // View ids are matched to views purely by their position in this walk, so another order would
    // hand the same ids to different views.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Radir::Component* component = gameObject.GetComponentPtrAtIndex(i))
            components.push_back(component);
    }
    Transform* transform = gameObject.GetTransform();
    // Children hang off the transform, so an object without one ends the walk here with its own
    // components already collected.
    if (transform == nullptr)
        return;
    for (int i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (Radir::GameObject* child = transform->GetChild(i).GetGameObjectPtr())
            CollectHierarchy(*child, components);
    }
}
} // namespace

// Appends at the end, so the buffer keeps the order in which calls were made. The view, sender and
// group stored with a call are the three things RemoveRPCs filters on.
void NetworkManager::AddRPCToBuffer(const std::string& name, int32_t senderPlayer, const NetworkViewID& viewID,
    int32_t group, const BitStream& parameters)
{
    // Every buffered call goes to every later player: a sender must not grow it without bound.
    if (m_RPCBuffer.size() >= kMaxBufferedRPCs)
    {
        // At the limit the new call is dropped and the older ones stay.
        NetworkError(0, "The RPC buffer is full (%u calls); '%s' was not buffered.",
            static_cast<unsigned>(kMaxBufferedRPCs), name.c_str());
        return;
    }
    RPCBufferEntry entry;
    entry.name = name;
    entry.viewID = viewID;
    entry.senderPlayer = senderPlayer;
    entry.group = group;
    entry.parameters = std::make_unique<BitStream>(parameters.GetData(), parameters.GetNumberOfBytesUsed());
    // The entry owns its parameters through a unique_ptr, so it can only be moved into the buffer,
    // and erasing it later frees them.
    m_RPCBuffer.push_back(std::move(entry));
    NetworkInfo(0, "Added RPC '%s' to buffer.", name.c_str());
}

// On a client this only sends the request to the server and leaves the local buffer alone. On the
// server a call is removed when group, view and player all match; -1 matches every player and an
// unassigned view id every view, while groups are chosen by the bits of the mask.
void NetworkManager::RemoveRPCs(int32_t playerIndex, const NetworkViewID& viewID, uint32_t groupMask)
{
    if (!IsServer())
    {
        // The member stream is reused for outgoing messages, so it is emptied before each one is
        // written; otherwise the earlier bytes would go out in front.
        m_BitStream.Reset();
        NetworkMessages::WriteRemoveRPCs(m_BitStream, {playerIndex, viewID, groupMask});
        if (Peer().Send(m_BitStream, transport::kHighPriority, transport::kReliableOrdered, 0, m_ServerAddress, false))
            NetworkInfo(0, "Sent remove RPCs player command to server");
        else
            NetworkError(0, "Failed to send remove RPCs command to network");
        return;
    }
    int32_t removed = 0;
    for (auto entry = m_RPCBuffer.begin(); entry != m_RPCBuffer.end();)
    {
        // Group 3 is tested against bit 3, mask value 8. The & 31 keeps the shift within the 32
        // bits of the mask, as a larger shift is undefined; group 35 therefore also falls on bit
        // 3.
        const bool inGroup = (groupMask & (1u << (entry->group & 31))) != 0;
        const bool view = viewID.IsUnassigned() || viewID == entry->viewID;
        const bool player = playerIndex == -1 || playerIndex == entry->senderPlayer;
        if (!(inGroup && view && player))
        {
            ++entry;
            continue;
        }
        // Logged before the erase, which destroys the name and id printed here.
        NetworkInfo(0, "RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", entry->name.c_str(),
            entry->viewID.ToString().c_str(), entry->senderPlayer, entry->group);
        // Erase returns the entry after the removed one, so the loop steps forward itself only
        // when it keeps an entry.
        entry = m_RPCBuffer.erase(entry);
        ++removed;
    }
    NetworkInfo(0, "%d RPC function were removed with RemoveRPC", removed);
}

// A client may remove only what it sent itself: the player field is the sender's own index.
void NetworkManager::HandleRemoveRPCs(const transport::TransportPacket& packet)
{
    if (!IsServer())
        return;
    BitStream stream(packet.data(), packet.length());
    stream.IgnoreBytes(1);
    NetworkMessages::RemoveRPCs message;
    if (!NetworkMessages::ReadRemoveRPCs(stream, message))
    {
        NetworkError(0, "Malformed remove RPCs message from %s", packet.systemAddress.ToString().c_str());
        return;
    }
    // The index comes from the packet's address, not from the message. An unknown sender has to
    // stop here: passed on, its -1 would match every player and remove other senders' calls.
    const int32_t sender = GetPlayerIndex(packet.systemAddress);
    if (sender == -1)
        return;
    RemoveRPCs(sender, message.viewID, message.groupMask);
}

// Takes the number after the highest scene id in use: views with scene ids 3 and 7 give 8, and
// with none the result is 1. Gaps are not reused.
NetworkViewID NetworkManager::AllocateSceneViewID()
{
    uint32_t highest = 0;
    for (const ListNode<NetworkView>* node = m_AllViews.First(); node != m_AllViews.End(); node = node->GetNext())
    {
        const NetworkViewID& id = node->GetOwner()->GetViewID();
        // Ids that players allocated are numbered separately and do not count here.
        if (id.IsSceneID())
            highest = std::max(highest, id.m_ID);
    }
    return NetworkViewID::FromSceneID(highest + 1);
}

// Returns the id to use and leaves the view unchanged, so the caller has to store the result. An
// id is kept if it is a scene id, is not 0, and no other view in the two lists has it.
NetworkViewID NetworkManager::ValidateSceneViewID(const NetworkView& view, const NetworkViewID& id)
{
    bool duplicate = false;
    for (const List<NetworkView>* list : {&m_SynchronizedViews, &m_NonSynchronizedViews})
    {
        // The view itself may already be in a list, so it is skipped; otherwise its own id would
        // count as a duplicate.
        for (const ListNode<NetworkView>* node = list->First(); node != list->End(); node = node->GetNext())
            duplicate = duplicate || (node->GetOwner() != &view && node->GetOwner()->GetViewID() == id);
    }
    if (id.IsSceneID() && id.m_ID != 0 && !duplicate)
        return id;
    NetworkLogAlways(view.GetInstanceID(), "Fixing invalid scene view ID %s", id.ToString().c_str());
    return AllocateSceneViewID();
}

// Clones the prefab named by the call, gives the clone's views their ids, wakes it and then tells
// its scripts. It returns null if the call is malformed, the asset or component cannot be
// resolved, or cloning yields nothing.
Object* NetworkManager::InstantiateFromRPC(BitStream& stream, const NetworkAddress& sender, uint64_t timestamp)
{
    InstantiateCall call;
    if (!ReadInstantiateCall(stream, call))
    {
        NetworkError(0, "Malformed Network.Instantiate call from %s", sender.ToString().c_str());
        return nullptr;
    }
    const auto asset = m_AssetToPrefab.find(call.asset);
    if (asset == m_AssetToPrefab.end())
    {
        NetworkError(
            0, "Network.Instantiate on the receiving client failed because the asset couldn't be found in the project");
        return nullptr;
    }
    Radir::GameObject* prefab = asset->second;
    // The asset can be known and still map to no prefab, which is reported separately from an
    // unknown asset.
    if (prefab == nullptr)
    {
        NetworkError(0, "Network.Instantiate sent component but found asset is not a prefab.");
        return nullptr;
    }
    Object* source = prefab;
    if (call.componentIndex != kWholePrefab)
    {
        // A prefab with 4 components accepts the indices 0 to 3.
        if (call.componentIndex >= prefab->GetComponentCount())
        {
            NetworkError(0, "Network.Instantiate component index is out of bounds.");
            return nullptr;
        }
        source = prefab->GetComponentPtrAtIndex(call.componentIndex);
    }
    TempRemapTable table;
    // The table filled by the cloning is what AwakeClones works from below. The ids are assigned
    // between the two steps, so they are in place before the clones wake.
    Object* clone = InstantiateObjectHierarchy(source, call.position, call.rotation, table);
    if (clone == nullptr)
        return nullptr;
    // The clone is of the same kind as the source, a game object or a component; either way the
    // walk starts from the game object.
    Radir::GameObject* root = clone->GetClassID() == Radir::GameObject::kClassID
        ? static_cast<Radir::GameObject*>(clone)
        : static_cast<Radir::Component*>(clone)->GetGameObjectPtr();
    std::vector<Radir::Component*> components;
    if (root != nullptr)
        CollectHierarchy(*root, components);

    size_t assigned = 0;
    bool mismatch = false;
    for (Radir::Component* component : components)
    {
        if (component->GetClassID() != NetworkView::kClassID)
            continue;
        // Tested before the index is used, so views beyond the last id get none.
        if (assigned == call.viewIDs.size())
        {
            mismatch = true;
            break;
        }
        static_cast<NetworkView*>(component)->AssignViewID(call.viewIDs[assigned++]);
    }
    // Three views with two ids set the flag at the third view; two views with three ids end the
    // loop with 2 assigned, which differs from 3. Either case is only reported, and the clone is
    // still woken and returned.
    if (mismatch || assigned != call.viewIDs.size())
        NetworkError(0, "Network.Instantiate received non-matching number of view id's as contained in prefab");
    AwakeClones(table);
    InvokeNetworkInstantiate(components, sender, timestamp);
    return clone;
}

// Calls the instantiation callback on those script components that define it, in hierarchy order.
// Sender and timestamp are those of the call that caused the instantiation.
void NetworkManager::InvokeNetworkInstantiate(
    const std::vector<Radir::Component*>& components, const NetworkAddress& sender, uint64_t timestamp)
{
    for (Radir::Component* component : components)
    {
        if (component->GetClassID() != MonoBehaviour::kClassID)
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(component);
        // A component whose script is missing has no instance to call; it is logged and the
        // remaining components still get their callback.
        if (behaviour->GetInstance() == nullptr)
        {
            Radir::GameObject* gameObject = behaviour->GetGameObjectPtr();
            NetworkError(gameObject != nullptr ? gameObject->GetInstanceID() : 0,
                "Network instantiated object, %s, has a missing script component attached",
                gameObject != nullptr ? gameObject->GetName() : "");
            continue;
        }
        if (ScriptingMethodPtr method = behaviour->GetMethod(kScriptOnNetworkInstantiate))
        {
            BitStream empty;
            InvokeRPCMethod(*behaviour, method, empty, sender, NetworkViewID::Unassigned(), timestamp,
                int(behaviour->GetInstanceID()));
        }
    }
}

// On a server, every id of the call must be the sender's: otherwise any player could make views
// in another player's or the server's id range, and have the call buffered for everyone.
bool NetworkManager::SenderOwnsInstantiatedIDs(BitStream& stream, const NetworkAddress& sender) const
{
    // Reading moves the stream's pointer, so the caller has to rewind afterwards. A malformed call
    // counts as not owned and is refused before anything is cloned.
    InstantiateCall call;
    if (!ReadInstantiateCall(stream, call))
        return false;
    const int32_t player = GetPlayerIndex(sender);
    // One foreign id or one scene id is enough to refuse the whole call.
    return std::all_of(call.viewIDs.begin(), call.viewIDs.end(),
        [&](const NetworkViewID& id) { return !id.IsSceneID() && GetViewIDOwner(id) == player; });
}

// The cheap checks come first: the group, then on a server the ownership of the ids. A call
// refused by either is neither instantiated nor forwarded.
void NetworkManager::NetworkInstantiateRPC(RPCParameters* parameters)
{
    NetworkManager& manager = GetNetworkManager();
    // Bits are rounded up to whole bytes: 13 bits give (13 + 7) / 8 = 2 bytes, and 16 bits also
    // give 2.
    BitStream stream(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    int32_t group = 0;
    StatePacker(stream, true).Serialize(group);
    if (!manager.MayReceiveGroup(parameters->sender, group))
    {
        NetworkInfo(0, "Network.Instantiate was ignored since the group of the network view is disabled.");
        return;
    }
    // Each following step parses the call from its first bit, so the pointer is rewound before the
    // ownership check, the instantiation and the forwarding.
    stream.ResetReadPointer();
    if (manager.IsServer() && !manager.SenderOwnsInstantiatedIDs(stream, parameters->sender))
    {
        NetworkError(0, "Network.Instantiate from %s refused: its view ids are not that player's",
            parameters->sender.ToString().c_str());
        return;
    }
    stream.ResetReadPointer();
    manager.InstantiateFromRPC(stream, parameters->sender, parameters->remoteTimestamp);
    stream.ResetReadPointer();
    manager.ForwardReceivedRPC(parameters->functionName, 6, NetworkViewID::Unassigned(), group,
        parameters->remoteTimestamp, parameters->sender, stream);
}

// A client takes destructions only from its server, a server only from the view's owner.
void NetworkManager::NetworkDestroyRPC(RPCParameters* parameters)
{
    NetworkManager& manager = GetNetworkManager();
    BitStream stream(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    NetworkViewID viewID;
    viewID.Read(stream);
    const std::string viewText = viewID.ToString();
    NetworkLog(0, "Network destroying view ID '%s'", viewText.c_str());
    NetworkView* view = manager.ViewIDToNetworkView(viewID);
    // A server lets a destruction of an unknown view through, so that it is still broadcast below
    // although there is nothing to destroy here.
    const bool allowed = manager.IsServer() ? view == nullptr || view->GetOwnerAddress() == parameters->sender
                                            : parameters->sender == manager.m_ServerAddress;
    if (!allowed)
    {
        NetworkError(0, "Network.Destroy of view ID '%s' from %s refused: the sender may not destroy it",
            viewText.c_str(), parameters->sender.ToString().c_str());
        return;
    }
    int32_t group = 0;
    if (view != nullptr)
    {
        // The group is needed for the broadcast, so it is taken while the view is at hand; for a
        // missing view it stays 0. What is destroyed is the view's whole game object.
        group = view->GetGroup();
        DestroyObjectDelayed(view->GetGameObjectPtr(), 0.0f);
    }
    else
        NetworkError(0, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
            viewText.c_str());
    if (manager.IsServer())
    {
        // Reading the id moved the pointer; the rewind lets the broadcast send the same parameters
        // from their start.
        stream.ResetReadPointer();
        manager.BroadcastRPC(
            parameters->functionName, stream, transport::kHighPriority, parameters->sender, nullptr, group);
    }
}
