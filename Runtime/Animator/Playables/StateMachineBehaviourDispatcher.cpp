/*
 * Delivers a state-machine message to the managed behaviours attached to one state of one layer.
 * The two public senders pack the managed arguments and a state key; Send looks up the key's range
 * and walks it. Each position in the range gives an index into the behaviour list, and the message
 * id gives the method slot to call on that behaviour. The controller data is asked for again in
 * each round, because a managed call can release it.
 */
#include "Runtime/Animator/Playables/StateMachineBehaviourDispatcher.h"

#include "Runtime/AnimationClips/Director/Playable.h"
#include "Runtime/Animator/Controller/StateMachineBehaviourVectorDescription.h"
#include "Runtime/Animator/Playables/AnimatorStateInfoRecord.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/ManagedCallArgs.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingStackTrace.h"

#include <cstdio>
#include <cstring>

namespace
{
// One row per message. The ids are single bits rather than positions, so the lookup compares ids
// instead of indexing the table.
struct StateMachineMessageEntry
{
    uint32_t id;
    const char* method;
    int slot;
};

// The slots are what Send passes to MonoBehaviour::GetMethod, so a row must match the slot its
// method is cached under. Id 4, for example, leads to OnStateUpdate in slot 23.
constexpr StateMachineMessageEntry kStateMachineMessages[] = {
    {kOnStateEnter, "OnStateEnter", 21},
    {kOnStateExit, "OnStateExit", 22},
    {kOnStateUpdate, "OnStateUpdate", 23},
    {kOnStateMove, "OnStateMove", 24},
    {kOnStateIK, "OnStateIK", 25},
    {kOnStateMachineEnter, "OnStateMachineEnter", 26},
    {kOnStateMachineExit, "OnStateMachineExit", 27},
};

const StateMachineMessageEntry* FindStateMachineMessage(uint32_t messageId)
{
    for (const StateMachineMessageEntry& entry : kStateMachineMessages)
    {
        if (entry.id == messageId)
            return &entry;
    }
    return nullptr;
}

// A null object becomes a null argument instead of being left out, so the arguments after it keep
// their positions.
ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? GetManagedWrapper(object) : nullptr;
}
} // namespace

int GetStateMachineMessageSlot(uint32_t messageId)
{
    const StateMachineMessageEntry* entry = FindStateMachineMessage(messageId);
    return entry != nullptr ? entry->slot : -1;
}

const char* GetStateMachineMessageMethodName(uint32_t messageId)
{
    const StateMachineMessageEntry* entry = FindStateMachineMessage(messageId);
    return entry != nullptr ? entry->method : nullptr;
}

StateRange StateMachineBehaviourDispatcher::FindRange(const StateKey& key) const
{
    const StateMachineBehaviourVectorDescription* description = m_Sender.GetStateMachineBehaviourVectorDescription();
    if (description == nullptr)
        return StateRange();
    const auto& ranges = description->m_StateMachineBehaviourRanges;
    // lower_bound gives the first key not less than the one asked for, which may be a neighbour's.
    // The second comparison accepts an exact match only; otherwise the result is a default range.
    const auto found = ranges.lower_bound(key);
    return found != ranges.end() && !(key < found->first) ? found->second : StateRange();
}

bool StateMachineBehaviourDispatcher::SendStateMessage(
    const AnimatorStateInfoRecord& stateInfo, int32_t layerIndex, uint32_t messageId)
{
    ManagedCallArgs arguments;
    arguments.AddObject(WrapperOf(m_Owner));
    // The managed structure reads the loop flag as a whole int: no stray padding bytes.
    AnimatorStateInfoRecord info;
    // The fields are then assigned one by one, since copying the whole record could bring the
    // source's padding over the zeroes.
    std::memset(&info, 0, sizeof(info));
    info.nameID = stateInfo.nameID;
    info.pathID = stateInfo.pathID;
    info.fullPathID = stateInfo.fullPathID;
    info.normalizedTime = stateInfo.normalizedTime;
    info.length = stateInfo.length;
    info.speed = stateInfo.speed;
    info.speedMultiplier = stateInfo.speedMultiplier;
    info.tagID = stateInfo.tagID;
    info.loop = stateInfo.loop;
    arguments.AddStruct(&info);
    arguments.AddInt(layerIndex);
    // Owner, state info and layer make three arguments, so a method with four parameters also
    // takes the playable.
    return Send(StateKey {stateInfo.fullPathID, layerIndex}, arguments, messageId, 4);
}

void StateMachineBehaviourDispatcher::SendStateMachineMessage(
    uint32_t stateMachinePathHash, int32_t layerIndex, uint32_t messageId)
{
    ManagedCallArgs arguments;
    arguments.AddObject(WrapperOf(m_Owner));
    arguments.AddInt(int32_t(stateMachinePathHash));
    // Two arguments are packed here, so the playable goes to methods with three. The layer selects
    // the range but is not passed on.
    Send(StateKey {stateMachinePathHash, layerIndex}, arguments, messageId, 3);
}

bool StateMachineBehaviourDispatcher::Send(
    const StateKey& key, const ManagedCallArgs& arguments, uint32_t messageId, int extraParameterCount)
{
    const StateRange range = FindRange(key);
    if (range.m_Count == 0)
        return false;
    bool succeeded = false;
    for (uint32_t i = range.m_StartIndex; i < range.m_StartIndex + range.m_Count; ++i)
    {
        // A call made earlier in the loop may have taken the controller data away.
        if (!m_Sender.HasControllerMemory())
            break;
        // The range dates from before the loop while the description is fetched anew, so i is
        // checked against the present size.
        const StateMachineBehaviourVectorDescription* description
            = m_Sender.GetStateMachineBehaviourVectorDescription();
        const dynamic_array<PPtr<MonoBehaviour>>* behaviours = m_Sender.GetStateMachineBehaviours();
        if (description == nullptr || behaviours == nullptr || i >= description->m_StateMachineBehaviourIndices.size())
            continue;
        const uint32_t index = description->m_StateMachineBehaviourIndices[i];
        if (index >= behaviours->size())
            continue;
        MonoBehaviour* behaviour = (*behaviours)[index];
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->GetEnabled())
            continue;
        const int slot = GetStateMachineMessageSlot(messageId);
        // The warning is written for each enabled behaviour reached, so an unknown id sent to a
        // state without behaviours stays silent.
        if (slot < 0)
        {
            char message[64];
            std::snprintf(message, sizeof(message), "Unknow Message ID: %x", messageId);
            WriteLogEntry(message, 0, __FILE_NAME__, __LINE__, kLogModeScriptWarning,
                m_Owner != nullptr ? m_Owner->GetInstanceID() : 0);
            continue;
        }
        ScriptingMethodPtr method = behaviour->GetMethod(slot);
        if (method == nullptr)
            continue;
        ScriptingInvocation invocation(method);
        // A fresh copy for each behaviour: the playable added for one method must not pile up in
        // the arguments of the next.
        invocation.arguments = arguments;
        if (ScriptingMethodGetArgumentCount(method) == extraParameterCount)
            invocation.arguments.AddObject(PlayableToScriptingObject(m_Playable));
        invocation.object = behaviour->GetInstance();
        invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
        invocation.logException = false;
        // The exception comes back through this pointer and is logged below under the behaviour's
        // own id; it neither ends the loop nor clears an earlier success.
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
            LogScriptingException(exception, behaviour->GetInstanceID(), "");
        else
            succeeded = true;
    }
    return succeeded;
}
