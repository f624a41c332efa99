#pragma once

#include "Runtime/AnimationCore/Constants/StateKey.h"
#include "Runtime/AnimationCore/Constants/StateRange.h"
#include "Runtime/AnimationCore/Evaluation/StateMachineRecords.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/PPtr.h"

class MonoBehaviour;
class Object;
class Playable;
struct AnimatorStateInfoRecord;
struct ManagedCallArgs;
struct StateMachineBehaviourVectorDescription;

// What the dispatcher asks of the controller playable that owns it.
class IStateMachineBehaviourSender
{
public:
    // False once the playable has lost its controller data (a behaviour may take it away).
    virtual bool HasControllerMemory() const = 0;
    virtual bool HasStateMachineBehaviours() const = 0;
    virtual const dynamic_array<PPtr<MonoBehaviour>>* GetStateMachineBehaviours() = 0;
    virtual const StateMachineBehaviourVectorDescription* GetStateMachineBehaviourVectorDescription() const = 0;

protected:
    ~IStateMachineBehaviourSender() = default;
};

// State-machine behaviour message ids, each calling one managed method.
enum StateMachineMessage : uint32_t
{
    kOnStateEnter = 1,
    kOnStateExit = 2,
    kOnStateUpdate = 4,
    kOnStateMove = 8,
    kOnStateIK = 16,
    kOnStateMachineEnter = 32,
    kOnStateMachineExit = 64,
};

// The method cache slot of a message (its method name at start-up); -1 for an unknown id.
int GetStateMachineMessageSlot(uint32_t messageId);
// The managed method name of a message; null for an unknown id.
const char* GetStateMachineMessageMethodName(uint32_t messageId);

// Calls the behaviours attached to a state (or a sub-state machine) of one layer. Every call
// re-checks that the controller data is still there: a callback may release it, and the
// remaining behaviours of that state then receive nothing. Managed exceptions are logged per
// behaviour and the loop goes on.
//
// Threads: main thread (managed calls).
class StateMachineBehaviourDispatcher final : public StateMachineBehaviourLink
{
public:
    explicit StateMachineBehaviourDispatcher(IStateMachineBehaviourSender& sender)
        : m_Sender(sender)
    {
    }

    void SetOwner(Object* owner) { m_Owner = owner; }
    Object* GetOwner() const { return m_Owner; }
    void SetPlayable(Playable* playable) { m_Playable = playable; }

    // Messages 1-16; true when at least one method ran without a managed exception.
    bool SendStateMessage(const AnimatorStateInfoRecord& stateInfo, int32_t layerIndex, uint32_t messageId);
    // Messages 32 and 64.
    void SendStateMachineMessage(uint32_t stateMachinePathHash, int32_t layerIndex, uint32_t messageId) override;
    bool IsValid() const { return m_Sender.HasControllerMemory(); }
    StateRange FindRange(const StateKey& key) const;

    bool IsGraphValid() const override { return IsValid(); }
    bool HasBehaviours() const override { return m_Sender.HasStateMachineBehaviours(); }

private:
    // extraParameterCount: the parameter count of a method that also takes the playable.
    bool Send(const StateKey& key, const ManagedCallArgs& arguments, uint32_t messageId, int extraParameterCount);

    Object* m_Owner = nullptr;
    Playable* m_Playable = nullptr;
    IStateMachineBehaviourSender& m_Sender;
};
