/*
 * Sends and applies the state of the one component a view observes, and handles script RPCs
 * addressed to a view. Outgoing state runs from SendState through PackState to SerializeState, and
 * incoming state through UnpackState to the same SerializeState, so both directions share one
 * field order. In delta mode each side keeps the last record as the baseline for the next, which
 * requires an initial state first and ordered delivery after it. Scope and initial-state flags are
 * kept per player slot and decide who gets which kind of message. RPCs enter through ReceiveRPC,
 * which relays, forwards or invokes them.
 */
#include "Runtime/LegacyNetwork/NetworkView.h"

#include "Platform/ScriptingRuntime/Method.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/LegacyNetwork/NetworkLogging.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkMessages.h"
#include "Runtime/LegacyNetwork/RPCInvocation.h"
#include "Runtime/LegacyNetwork/StatePacker.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingStackTrace.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IPhysics.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "ScriptApi/Networking/BitStream.h"

#include <array>
#include <cstring>

using transport::BitStream;
using transport::NetworkAddress;

RADIR_IMPLEMENT_OBJECT_CLASS(NetworkView)
RADIR_IMPLEMENT_RUN_TRANSFER(NetworkView)

namespace
{
// This tolerance is also used for scale and for both rigidbody velocities.
constexpr float kPositionDelta = 1e-5f;
constexpr float kRotationDelta = 1e-4f;
constexpr float kAnimationDelta = 0.01f;
// A record holds the enabled flag in byte 0, the weight as a float at byte 4 and the time as a
// float at byte 8. Bytes 1 to 3 are not used by the serialisation here.
constexpr int32_t kAnimationRecordSize = 12;
// 165 records of 12 bytes take 1980 bytes of stack; larger animations go to the heap.
constexpr int32_t kStackAnimationStates = 165;
constexpr uint32_t kStackRelayBytes = 2000;

// A missing object and an unsupported class are kept apart because PackState stays silent for the
// first and logs an error for the second.
enum class ObservedKind
{
    kNone,
    kRigidbody,
    kTransform,
    kAnimation,
    kScript,
    kUnsupported,
};

// Tests by class derivation, so subclasses count as their base kind. SerializeState relies on this
// result for its static casts.
ObservedKind KindOf(const Object* observed)
{
    if (observed == nullptr)
        return ObservedKind::kNone;
    const int classID = observed->GetClassID();
    if (Object::IsDerivedFromClassID(classID, Rigidbody::kClassID))
        return ObservedKind::kRigidbody;
    if (Object::IsDerivedFromClassID(classID, Transform::kClassID))
        return ObservedKind::kTransform;
    if (Object::IsDerivedFromClassID(classID, Animation::kClassID))
        return ObservedKind::kAnimation;
    if (Object::IsDerivedFromClassID(classID, MonoBehaviour::kClassID))
        return ObservedKind::kScript;
    return ObservedKind::kUnsupported;
}

// Local position, rotation and scale; when reading, the current values stand for unread ones.
void SerializeLocalTRS(StatePacker& packer, Vector3f& position, Quaternionf& rotation, Vector3f& scale)
{
    // The order of these calls is the wire order. Writing and reading both go through this
    // function, so they cannot drift apart.
    packer.Serialize(position, kPositionDelta);
    packer.Serialize(rotation, kRotationDelta);
    packer.Serialize(scale, kPositionDelta);
}

bool WriteTransformState(StatePacker& packer, Transform& transform)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    SerializeLocalTRS(packer, position, rotation, scale);
    // The result tells the sender whether an update is worth sending.
    return packer.HasChanged();
}

bool ReadTransformState(StatePacker& packer, Transform& transform)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    SerializeLocalTRS(packer, position, rotation, scale);
    // Normalises the rotation and does nothing when all three are unchanged.
    transform.SetLocalTRS(position, rotation, scale);
    return packer.HasChanged();
}

// Pose and velocities through the physics module's body-state calls; without the module nothing
// is exchanged. When reading, the body's current state stands for unread values.
bool SerializeRigidbodyState(StatePacker& packer, Rigidbody& body)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return false;
    RigidbodyState state {};
    physics->GetRigidbodyState(body, state);
    packer.Serialize(state.position, kPositionDelta);
    packer.Serialize(state.rotation, kRotationDelta);
    packer.Serialize(state.velocity, kPositionDelta);
    packer.Serialize(state.angularVelocity, kPositionDelta);
    // The body is written back only when reading; while packing, the simulation is left untouched.
    if (packer.IsReading())
        physics->SetRigidbodyState(body, state);
    return packer.HasChanged();
}

// Runs in both directions: each value is loaded from the record, passed through the packer and
// stored back. When writing this leaves the values as they were, when reading it puts the received
// ones in the record. Record 2 starts at byte 24, with its weight at 28 and its time at 32.
void SerializeAnimationRecords(StatePacker& packer, uint8_t* records, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        uint8_t* record = records + i * kAnimationRecordSize;
        bool enabled = record[0] != 0;
        float weight = 0.0f;
        float time = 0.0f;
        // The records are plain bytes, so the floats are copied out rather than accessed through a
        // cast pointer.
        std::memcpy(&weight, record + 4, sizeof(float));
        std::memcpy(&time, record + 8, sizeof(float));
        packer.Serialize(enabled);
        packer.Serialize(weight, kAnimationDelta);
        packer.Serialize(time, kAnimationDelta);
        record[0] = enabled ? 1 : 0;
        std::memcpy(record + 4, &weight, sizeof(float));
        std::memcpy(record + 8, &time, sizeof(float));
    }
}

bool SerializeAnimationState(StatePacker& packer, Animation& animation)
{
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    if (provider == nullptr)
        return false;
    // The count comes from the local animation and is not sent. Both peers therefore need the same
    // number of states, or the reader would consume more or fewer values than were written.
    const int32_t count = provider->GetStateCount(animation);
    if (count <= 0)
        return packer.HasChanged();
    std::array<uint8_t, kStackAnimationStates * kAnimationRecordSize> stackRecords {};
    std::vector<uint8_t> heapRecords;
    uint8_t* records = stackRecords.data();
    // 165 states still fit the stack buffer; 166 need 1992 bytes and use the vector. The vector
    // must outlive the uses of the records pointer, so it is declared outside this block.
    if (count > kStackAnimationStates)
    {
        heapRecords.resize(static_cast<size_t>(count) * kAnimationRecordSize);
        records = heapRecords.data();
    }
    // The provider fills the records before they are packed, and takes them back only after they
    // have been unpacked. The serialisation has to stay between the two calls.
    if (packer.IsWriting())
        provider->WriteStates(animation, records, count);
    SerializeAnimationRecords(packer, records, count);
    if (packer.IsReading())
        provider->ReadStates(animation, records, count);
    return packer.HasChanged();
}

// Lets the script pack or unpack its own state through a managed stream object that wraps the
// packer. An inactive object, a missing script instance or a script without the callback exchanges
// nothing.
bool SerializeScriptState(StatePacker& packer, MonoBehaviour& behaviour, const NetworkMessageInfo& info)
{
    const Radir::GameObject* gameObject = behaviour.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || behaviour.GetInstance() == nullptr)
        return false;
    ScriptingMethodPtr method = behaviour.GetMethod(kScriptOnSerializeNetworkView);
    ScriptingClassPtr streamClass = GetCoreScriptingClasses().bitStream;
    if (method == nullptr || streamClass == nullptr)
        return false;
    auto* stream = reinterpret_cast<RadirEngine::BitStream*>(ScriptingObjectNew(streamClass));
    if (stream == nullptr)
        return false;
    // The packer is a local of PackState or UnpackState, so this pointer is valid only for the
    // duration of the call below.
    stream->m_Ptr = &packer;
    // The script gets a copy, so nothing it does to the argument reaches the caller's info.
    NetworkMessageInfo argument = info;
    void* arguments[2] = {stream, &argument};
    ScriptingExceptionPtr exception = nullptr;
    method->Invoke(behaviour.GetInstance(), arguments, &exception);
    // A script that keeps the stream finds it without its packer.
    stream->m_Ptr = nullptr;
    // An exception is logged but does not undo anything: values serialised before the throw still
    // count in the result.
    if (exception != nullptr)
        LogScriptingException(exception, int(behaviour.GetInstanceID()), "");
    return packer.HasChanged();
}

} // namespace

// Both list nodes carry a pointer back to this view, which is how a walk over a manager list gets
// from a node to its view. One node is for the synchronised or non-synchronised list, the other
// for the list of all views.
NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_OwnerAddress {0, 0xFFFF, 0xFFFF}
    , m_SyncListNode(this)
    , m_AllViewsNode(this)
{
}

NetworkView::~NetworkView() = default;

void NetworkView::InitializeClass()
{
    // Names reported through this callback reach RegisterRPCName, which binds each of them to
    // ReceiveRPC.
    SetRPCRegistrationCallback(&RegisterRPCName);
}

void NetworkView::Reset()
{
    Super::Reset();
    // An observed component that is already set is kept; only an empty reference falls back to the
    // object's own transform.
    if (GetObserved() != nullptr)
        return;
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    m_Observed = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void NetworkView::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    NetworkManager* manager = GetNetworkManagerPtr();
    // This list is independent of the sync lists: a view joins it on load, whether or not it is
    // ever added to the manager.
    if (manager != nullptr)
        manager->RegisterView(m_AllViewsNode);
    const Radir::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy())
        AssignSceneViewID();
    // Scene ids come from saved data, so the current level prefix is filled in on load. Ids that
    // are not scene ids keep their prefix.
    if ((mode & 1) != 0 && m_ViewID.IsSceneID() && manager != nullptr)
        m_ViewID.m_LevelPrefix = manager->GetLevelPrefix();
}

// The player is always in play mode: scene ids come from the saved scene, never from here.
void NetworkView::AssignSceneViewID() { }

void NetworkView::CleanupBeforeDestroy()
{
    // Both nodes leave their lists before the base class cleans up, so neither the send pass nor
    // an id lookup can reach a view that is being destroyed.
    m_SyncListNode.RemoveFromList();
    m_AllViewsNode.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

void NetworkView::AddToManager()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    // The choice of list decides whether the view is sent at all: the send pass walks only the
    // synchronised list, while id lookups search both. A view with synchronisation off can
    // therefore still receive RPCs.
    if (m_StateSynchronization != kSyncOff)
        manager->AddSynchronizedView(m_SyncListNode);
    else
        manager->AddNonSynchronizedView(m_SyncListNode);
}

void NetworkView::RemoveFromManager()
{
    m_SyncListNode.RemoveFromList();
}

void NetworkView::SetStateSynchronization(int32_t mode)
{
    m_StateSynchronization = mode;
    // A view that is already added must go through the list choice again, or one switched off
    // would stay in the list that the send pass walks. A view not yet added picks its list when it
    // is.
    if (IsAddedToManager())
        AddToManager();
}

Object* NetworkView::GetObserved() const
{
    return m_Observed;
}

void NetworkView::SetObserved(Object* observed)
{
    // The reference is stored by instance id, with 0 standing for no object.
    m_Observed = PPtr<Component>(observed != nullptr ? observed->GetInstanceID() : 0);
}

// A delta is decoded against the record before it, so a lost or reordered packet would break those
// that follow; this mode needs reliable, ordered delivery. In the other modes each state stands
// alone and a lost one is replaced by the next.
transport::TransportReliability NetworkView::GetUpdateReliability() const
{
    return m_StateSynchronization == kReliableDeltaCompressed ? transport::kReliableOrdered
                                                              : transport::kUnreliableSequenced;
}

// The target's meaning depends on the broadcast flag: without it the target is the one address to
// send to, with it the one address to leave out. Players are split into those who already had an
// initial state and those who still need one, and each group gets its own message.
void NetworkView::SendState(const NetworkAddress& target, bool broadcast)
{
    NetworkManager& manager = GetNetworkManager();
    const std::vector<NetworkPlayerRecord> players = manager.GetPlayerList();
    std::vector<const NetworkPlayerRecord*> updates;
    std::vector<const NetworkPlayerRecord*> initials;
    for (const NetworkPlayerRecord& player : players)
    {
        const bool addressed = broadcast ? player.address != target : player.address == target;
        // A client skips the address and group tests and considers every entry of its player list;
        // on other peers both must pass.
        if (!manager.IsClient() && !(addressed && manager.MaySendGroup(player.address, m_Group)))
            continue;
        // The tracking vectors are indexed by slot, so a player with a negative slot has to be
        // dropped before the cast to unsigned.
        if (player.slotIndex < 0 || !IsPlayerInScope(static_cast<uint32_t>(player.slotIndex)))
            continue;
        if (WasInitialStateSent(static_cast<uint32_t>(player.slotIndex)))
            updates.push_back(&player);
        else
        {
            initials.push_back(&player);
            // From the next pass on, this player belongs to the updates.
            SetInitialStateSent(static_cast<uint32_t>(player.slotIndex), true);
        }
    }
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    const std::string viewText = m_ViewID.ToString();
    if (!updates.empty())
    {
        std::vector<uint8_t> record;
        BitStream stream;
        // Updates are packed against the last sent record. If nothing changed, nothing goes out,
        // and the fresh record is dropped so that the baseline stays as it was.
        const bool changed = PackState(stream, delta ? &record : nullptr, m_LastSentState.data(),
            static_cast<int32_t>(m_LastSentState.size()), kStateUpdate);
        if (changed)
        {
            SendToPlayers(updates, stream, GetUpdateReliability(), false);
            NetworkLog(GetInstanceID(), "Sending generic state update, broadcast %s, view ID '%s'\n",
                broadcast ? "on" : "off", viewText.c_str());
            m_LastSentState = std::move(record);
        }
    }
    if (!initials.empty())
    {
        std::vector<uint8_t> record;
        BitStream stream;
        // Without a previous record the whole state is packed, since a new receiver has no
        // baseline to apply a delta to.
        PackState(stream, delta ? &record : nullptr, nullptr, 0, kStateInitial);
        // An initial state goes out reliably in every mode, because SendState does not choose it
        // again for this player until the tracking is reset.
        SendToPlayers(initials, stream, transport::kReliableOrdered, true);
        NetworkLog(GetInstanceID(), "Sending generic initial state update, broadcast %s, view ID '%s'\n",
            broadcast ? "on" : "off", viewText.c_str());
        // Later deltas build on this record. Outside delta mode it is empty.
        m_LastSentState = std::move(record);
    }
}

// The message is packed once and shared by all players of the group. A failed send is logged and
// does not stop the loop.
void NetworkView::SendToPlayers(const std::vector<const NetworkPlayerRecord*>& players, const BitStream& message,
    transport::TransportReliability reliability, bool initial)
{
    NetworkManager& manager = GetNetworkManager();
    transport::TransportPeer& peer = manager.GetPeer();
    for (const NetworkPlayerRecord* player : players)
    {
        if (!player->relayed)
        {
            if (!peer.Send(message, transport::kHighPriority, reliability, 0, player->address, false))
                NetworkError(
                    GetInstanceID(), initial ? "Failed to send initial update" : "Failed to send state update");
            continue;
        }
        // The prefix names the final recipient, so each relayed player needs a wrapper of its own.
        // The wrapped message goes to the proxy's address instead of the player's.
        BitStream wrapper;
        NetworkMessages::WriteRelayPrefix(wrapper, player->address);
        wrapper.WriteBytes(message.GetData(), message.GetNumberOfBytesUsed());
        if (!peer.Send(wrapper, transport::kHighPriority, reliability, 0, manager.GetProxyAddress(), false))
            NetworkError(GetInstanceID(),
                initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
        NetworkLog(GetInstanceID(),
            initial ? "Sending initial state relay message through proxy, destination is %s"
                    : "Sending state update relay message through proxy, destination is %s",
            player->address.ToString().c_str());
    }
}

// Writes the header and then the observed state. Passing a null newRecord selects the packer
// without delta records. A false result means the message should not go out as an update, even
// though the stream may already contain the header.
bool NetworkView::PackState(BitStream& stream, std::vector<uint8_t>* newRecord, const uint8_t* previousRecord,
    int32_t previousSize, uint8_t messageID)
{
    Object* observed = GetObserved();
    const ObservedKind kind = KindOf(observed);
    if (kind == ObservedKind::kNone)
        return false;
    if (kind == ObservedKind::kUnsupported)
    {
        NetworkError(GetInstanceID(),
            "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
            Object::ClassNameOf(observed->GetClassID()));
        return false;
    }
    NetworkManager& manager = GetNetworkManager();
    stream.Reset();
    // Only a client behind a proxy adds this prefix. On the server's side the relay header is
    // added per player in SendToPlayers.
    if (manager.GetUseProxy() && manager.IsClient())
        stream.WriteUInt8(kProxyStatePrefix);
    // The timestamp comes before the message id, the order in which
    // NetworkManager::ReceiveStateUpdate takes them off.
    stream.WriteUInt8(transport::kIdTimestamp);
    stream.WriteInt64(manager.GetTimestamp());
    stream.WriteUInt8(messageID);
    m_ViewID.Write(stream);
    StatePacker packer = newRecord != nullptr ? StatePacker(stream, newRecord, previousRecord, previousSize, false)
                                              : StatePacker(stream, false);
    NetworkMessageInfo info;
    info.viewID = m_ViewID;
    return SerializeState(packer, info);
}

// Continues where NetworkManager::ReceiveStateUpdate stopped, with the stream just behind the view
// id. Sender and ownership have been checked there and are not checked again here.
void NetworkView::UnpackState(BitStream& stream, const NetworkMessageInfo& info, uint8_t messageID)
{
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    const std::string viewText = m_ViewID.ToString();
    if (messageID == kStateInitial)
    {
        m_HasReceivedInitialState = true;
        // The sender packs an initial state without a previous record, so the receiver must also
        // decode it against an empty one.
        m_LastReceivedState.clear();
    }
    else if (!m_HasReceivedInitialState && delta)
    {
        NetworkError(GetInstanceID(),
            "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
            viewText.c_str());
        return;
    }
    std::vector<uint8_t> record;
    record.reserve(m_LastReceivedState.size());
    StatePacker packer = delta ? StatePacker(stream, &record, m_LastReceivedState.data(),
                             static_cast<int32_t>(m_LastReceivedState.size()), true)
                               : StatePacker(stream, true);
    Object* observed = GetObserved();
    const ObservedKind kind = KindOf(observed);
    if (kind == ObservedKind::kNone)
        NetworkLogAlways(GetInstanceID(),
            "Receiving state for an object whose network view exists but the observed object no longer exists");
    else if (kind == ObservedKind::kUnsupported)
        NetworkErrorAlways(GetInstanceID(),
            "Network View synchronization error. Received packet but the observed class is not supported as a "
            "synchronization type");
    else
        SerializeState(packer, info);
    NetworkLog(GetInstanceID(), "Received state update for view ID %s\n", viewText.c_str());
    // The record just built becomes the baseline for the next delta, mirroring what SendState
    // keeps on the other side. Outside delta mode it stays empty.
    m_LastReceivedState = std::move(record);
}

// Both directions use this dispatch, and the packer's own mode decides whether the object is read
// or written. The default case covers a missing or unsupported object, which both callers handle
// beforehand.
bool NetworkView::SerializeState(StatePacker& packer, const NetworkMessageInfo& info)
{
    Object* observed = GetObserved();
    switch (KindOf(observed))
    {
    case ObservedKind::kTransform:
        return packer.IsReading() ? ReadTransformState(packer, static_cast<Transform&>(*observed))
                                  : WriteTransformState(packer, static_cast<Transform&>(*observed));
    case ObservedKind::kAnimation:
        return SerializeAnimationState(packer, static_cast<Animation&>(*observed));
    case ObservedKind::kScript:
        return SerializeScriptState(packer, static_cast<MonoBehaviour&>(*observed), info);
    case ObservedKind::kRigidbody:
        return SerializeRigidbodyState(packer, static_cast<Rigidbody&>(*observed));
    default:
        return false;
    }
}

void NetworkView::AssignViewID(const NetworkViewID& id)
{
    NetworkManager& manager = GetNetworkManager();
    NetworkLog(GetInstanceID(), "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
        m_ViewID.ToString().c_str(), id.ToString().c_str());
    // This test comes first because a server can own ids too, and its own ones must get its own
    // address. A server looks up the owner of any other id, while a client marks it with address
    // 0, which ReceiveStateUpdate takes to mean that the view is not its own.
    if (manager.WasViewIDAllocatedByMe(id))
        m_OwnerAddress = manager.GetOwnAddress();
    else if (manager.IsServer())
        m_OwnerAddress = manager.GetPlayerAddress(manager.GetViewIDOwner(id));
    else
        m_OwnerAddress.binaryAddress = 0;
    // The value true applies only to slots added by the resize; slots already present keep their
    // scope.
    m_Scope.resize(manager.GetUsedPlayerSlotCount(), true);
    m_ViewID = id;
}

void NetworkView::SetPlayerScope(uint32_t slot, bool inScope)
{
    const bool grew = slot >= m_Scope.size();
    // Slots skipped by the growth are out of scope. With two entries, setting slot 5 adds slots 2
    // to 5, of which 2, 3 and 4 are false.
    if (grew)
        m_Scope.resize(slot + 1, false);
    m_Scope[slot] = inScope;
    NetworkInfo(GetInstanceID(),
        grew ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
        static_cast<int>(slot), inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

// Asking can change the view: a slot beyond the vector is added and recorded as in scope, so a
// player nobody has configured receives state. Slots skipped on the way are added as out of scope.
bool NetworkView::IsPlayerInScope(uint32_t slot)
{
    if (slot >= m_Scope.size())
    {
        m_Scope.resize(slot + 1, false);
        m_Scope[slot] = true;
        return true;
    }
    return m_Scope[slot];
}

void NetworkView::SetInitialStateSent(uint32_t slot, bool sent)
{
    if (slot < m_InitialStateSent.size())
    {
        m_InitialStateSent[slot] = sent;
        NetworkInfo(GetInstanceID(), "Initial state being sent to index %d", static_cast<int>(slot));
        return;
    }
    // A slot beyond the vector already reads as not sent, so clearing it needs no storage.
    if (!sent)
        return;
    m_InitialStateSent.resize(slot + 1, false);
    m_InitialStateSent[slot] = true;
}

bool NetworkView::WasInitialStateSent(uint32_t slot) const
{
    return slot < m_InitialStateSent.size() && m_InitialStateSent[slot];
}

// Afterwards every slot counts as never having received an initial state, so the next send starts
// with one. The scope settings are kept.
void NetworkView::ResetPlayerTracking()
{
    m_InitialStateSent.clear();
    m_InitialStateSent.shrink_to_fit();
    m_OwnerAddress.binaryAddress = 0;
}

// Bound to every registered RPC name. It works on no particular view; the target is looked up from
// the id in the payload. The payload holds the view id, three mode bits, in mode 3 a target flag
// with an optional player number, and then the arguments.
void NetworkView::ReceiveRPC(transport::RPCParameters* parameters)
{
    NetworkManager& manager = GetNetworkManager();
    // Rounds the bit count up to whole bytes: 13 bits need 2 bytes.
    BitStream payload(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    NetworkViewID viewID;
    viewID.Read(payload);
    uint32_t mode = 0;
    payload.ReadValueBits(mode, 3);
    const std::string senderText = parameters->sender.ToString();
    NetworkLog(0, "Received RPC '%s'- mode %d - sender %s", parameters->functionName, static_cast<int>(mode & 3),
        senderText.c_str());
    bool targeted = false;
    // The flag exists only when the low mode bits are 3, so the order of these tests matters: in
    // other modes the bit belongs to the arguments and must not be consumed. A clear flag means
    // the call is for this peer, and processing goes on below.
    if ((mode & 3) == 3 && payload.GetNumberOfUnreadBits() > 0 && payload.ReadBit(targeted) && targeted)
    {
        uint32_t player = 0;
        payload.ReadInt32(player);
        NetworkLog(
            0, "Relay RPC to specifc target - player ID %s", std::to_string(static_cast<int32_t>(player)).c_str());
        // The call is rebuilt without the player number and with the flag cleared, so the
        // recipient takes it as meant for itself and does not relay it again. The remaining bits
        // are the arguments, copied unchanged.
        BitStream relayed;
        viewID.Write(relayed);
        relayed.WriteValueBits(mode, 3);
        relayed.Write0();
        relayed.WriteUnreadBitsOf(payload);
        manager.RelayRPCToPlayer(parameters->functionName, relayed, static_cast<int32_t>(player));
        return;
    }
    NetworkView* view = manager.ViewIDToNetworkView(viewID);
    if (view == nullptr)
    {
        NetworkError(0, "Could't invoke RPC function '%s' because the networkView '%s' doesn't exist",
            parameters->functionName, viewID.ToString().c_str());
        return;
    }
    // The group belongs to the view, so this test has to wait until the view is found. A call for
    // a disabled group is neither forwarded nor invoked.
    if (!manager.MayReceiveGroup(parameters->sender, view->m_Group))
    {
        NetworkInfo(view->GetInstanceID(), "RPC %s is ignored since the group of the network view is disabled.",
            parameters->functionName);
        return;
    }
    // The position of the first argument is remembered and restored, so that the local invocation
    // reads from there whatever forwarding did to the stream.
    const uint32_t start = payload.GetReadOffset();
    manager.ForwardReceivedRPC(parameters->functionName, static_cast<int32_t>(mode), viewID, view->m_Group,
        parameters->remoteTimestamp, parameters->sender, payload);
    payload.SetReadOffset(start);
    Radir::GameObject* gameObject = view->GetGameObjectPtr();
    // Runs on the view's own object after forwarding. A view without an object still has the call
    // forwarded.
    if (gameObject != nullptr)
        InvokeRPCOnScripts(*gameObject, parameters->functionName, payload, parameters->sender, viewID,
            parameters->remoteTimestamp, int(view->GetInstanceID()));
}

void RegisterRPCName(const char* name)
{
    // Without a manager the name is not registered at this point.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->RegisterRPCName(name, &NetworkView::ReceiveRPC);
}
