/*
 * Walks a loaded controller constant and tests its indices and per-child array lengths against the
 * arrays they refer to. The walk goes from the layers to the state machines, down through their
 * transitions, states, blend trees and nodes, and ends with the parameters. Each test goes through
 * Expect, which logs a failure and returns false; the callers pass that false straight up, so a
 * controller logs at most one error and nothing after it is looked at. The constant itself is only
 * read.
 */
#include "Runtime/AnimationCore/Constants/ControllerConstantCheck.h"

#include "Runtime/AnimationCore/Constants/ControllerConstant.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <cstdio>

namespace
{
// Walks the constant; the first bad index is reported and ends the walk.
class ControllerConstantChecker
{
public:
    // Null becomes an empty string because the %s in the message needs a valid pointer.
    explicit ControllerConstantChecker(const char* assetName)
        : m_AssetName(assetName != nullptr ? assetName : "")
    {
    }

    bool Check(const ControllerConstant& constant)
    {
        for (uint32_t i = 0; i < constant.m_LayerArray.count; ++i)
        {
            // No null test is needed for pointers held in arrays: the reading transfer gives each
            // one a record, even when the stored tree has no such field.
            const LayerConstant& layer = *constant.m_LayerArray[i];
            if (!Expect(layer.m_StateMachineIndex < constant.m_StateMachineArray.count, "m_StateMachineIndex", layer.m_StateMachineIndex))
                return false;
        }
        for (const OffsetPtr<StateMachineConstant>& stateMachine : constant.m_StateMachineArray)
        {
            if (!CheckStateMachine(*stateMachine))
                return false;
        }
        return CheckParameters(constant);
    }

private:
    // An index out of its array, or (entries) a child-data array shorter than the node's children.
    bool Expect(bool holds, const char* field, int64_t value, bool entries = false)
    {
        if (holds)
            return true;
        // Gives "m_DefaultState 5 is out of range" or "m_ChildThresholdArray has fewer than 3
        // entries". The value is 64-bit so that -1 and 4294967295 both print as stored. A very
        // long asset name cuts off the end of the text, never the terminator.
        char message[512];
        std::snprintf(message, sizeof(message), "The controller '%s' holds damaged data: %s%s %lld%s. Its layers and parameters are ignored.",
            m_AssetName, field, entries ? " has fewer than" : "", static_cast<long long>(value), entries ? " entries" : " is out of range");
        RADIR_LOG_ERROR(message);
        return false;
    }

    bool ExpectEntries(bool holds, const char* field, int64_t needed) { return Expect(holds, field, needed, true); }

    // States and selectors share one number range: values below kSelectorStateIndexBase index the
    // states, the rest index the selectors after the base is taken off. Base + 2 thus needs at
    // least three selectors. The subtraction cannot wrap, since smaller values have already
    // returned.
    bool CheckDestination(const StateMachineConstant& stateMachine, uint32_t destination, const char* field)
    {
        if (destination < kSelectorStateIndexBase)
            return Expect(destination < stateMachine.m_StateConstantArray.count, field, destination);
        return Expect(destination - kSelectorStateIndexBase < stateMachine.m_SelectorStateConstantArray.count, field, destination);
    }

    bool CheckTransitions(const StateMachineConstant& stateMachine, const BlobArray<OffsetPtr<TransitionConstant>>& transitions)
    {
        for (const OffsetPtr<TransitionConstant>& transition : transitions)
        {
            if (!CheckDestination(stateMachine, transition->m_DestinationState, "m_DestinationState"))
                return false;
        }
        return true;
    }

    bool CheckStateMachine(const StateMachineConstant& stateMachine)
    {
        const uint32_t stateCount = stateMachine.m_StateConstantArray.count;
        // A state machine without states has nothing to enter; its default is not followed.
        if (stateCount != 0 && !Expect(stateMachine.m_DefaultState < stateCount, "m_DefaultState", stateMachine.m_DefaultState))
            return false;
        // Runs for a machine without states too; a destination below the selector base then fails,
        // as no index is less than a count of 0.
        if (!CheckTransitions(stateMachine, stateMachine.m_AnyStateTransitionConstantArray))
            return false;
        for (const OffsetPtr<SelectorStateConstant>& selector : stateMachine.m_SelectorStateConstantArray)
        {
            for (const OffsetPtr<SelectorTransitionConstant>& transition : selector->m_TransitionConstantArray)
            {
                if (!CheckDestination(stateMachine, transition->m_Destination, "m_Destination"))
                    return false;
            }
        }
        for (const OffsetPtr<StateConstant>& state : stateMachine.m_StateConstantArray)
        {
            if (!CheckTransitions(stateMachine, state->m_TransitionConstantArray) || !CheckState(*state))
                return false;
        }
        return true;
    }

    bool CheckState(const StateConstant& state)
    {
        const uint32_t treeCount = state.m_BlendTreeConstantArray.count;
        for (int32_t index : state.m_BlendTreeConstantIndexArray)
        {
            // With two trees, -1, 0 and 1 pass while 2 and -2 fail. The sign is tested before the
            // cast, so a negative index is never compared as a huge unsigned one.
            if (!Expect(index == -1 || (index >= 0 && uint32_t(index) < treeCount), "m_BlendTreeConstantIndexArray", index))
                return false;
        }
        for (const OffsetPtr<BlendTreeConstant>& tree : state.m_BlendTreeConstantArray)
        {
            const uint32_t nodeCount = tree->m_NodeArray.count;
            for (uint32_t i = 0; i < nodeCount; ++i)
            {
                // Nodes are tested in array order, whether or not a parent lists them; the
                // position goes along because the child rule is relative to it.
                if (!CheckNode(*tree->m_NodeArray[i], i, nodeCount))
                    return false;
            }
        }
        return true;
    }

    // Children stand after their parent (so the weight walk ends) and the data the node's type
    // reads holds an entry for each child.
    bool CheckNode(const BlendTreeNodeConstant& node, uint32_t nodeIndex, uint32_t nodeCount)
    {
        for (uint32_t child : node.m_ChildIndices)
        {
            // In a tree of four nodes, node 1 may name 2 and 3. Naming 0 or 1 could lead a walk
            // back to where it was; with rising indices it takes at most nodeCount - 1 steps down.
            if (!Expect(child > nodeIndex && child < nodeCount, "m_ChildIndices", child))
                return false;
        }
        // Held in 64 bits for the pair tables: 70000 children need 4900000000 entries, a product
        // that would wrap in 32 bits.
        const int64_t n = node.m_ChildIndices.count;
        if (n == 0)
            return true;
        const Blend1dDataConstant* data1d = node.m_Blend1dData.Get();
        const Blend2dDataConstant* data2d = node.m_Blend2dData.Get();
        const BlendDirectDataConstant* direct = node.m_BlendDirectData.Get();
        // Only the data of the node's own type is tested, as the other records may rightly be
        // empty. Arrays longer than n pass.
        switch (node.m_BlendType)
        {
            case 0:
                return ExpectEntries(data1d != nullptr && data1d->m_ChildThresholdArray.count >= n, "m_ChildThresholdArray", n);
            case 1:
                return ExpectEntries(data2d != nullptr && data2d->m_ChildPositionArray.count >= n, "m_ChildPositionArray", n);
            case 2:
            case 3:
                return Check2dData(data2d, n, node.m_BlendType == 2);
            case 4:
                return ExpectEntries(direct != nullptr && direct->m_ChildBlendEventIDArray.count >= n, "m_ChildBlendEventIDArray", n);
            default:
                return true;
        }
    }

    bool Check2dData(const Blend2dDataConstant* data, int64_t n, bool usesMagnitudes)
    {
        // The first test must stay first: it rejects a null record, and the later ones dereference
        // data. For three children it asks for 3 positions, 9 entries in each pair table and 3
        // neighbour lists, plus 3 magnitudes for type 2.
        if (!ExpectEntries(data != nullptr && data->m_ChildPositionArray.count >= n, "m_ChildPositionArray", n)
            || (usesMagnitudes && !ExpectEntries(data->m_ChildMagnitudeArray.count >= n, "m_ChildMagnitudeArray", n))
            || !ExpectEntries(data->m_ChildPairVectorArray.count >= n * n, "m_ChildPairVectorArray", n * n)
            || !ExpectEntries(data->m_ChildPairAvgMagInvArray.count >= n * n, "m_ChildPairAvgMagInvArray", n * n)
            || !ExpectEntries(data->m_ChildNeighborListArray.count >= n, "m_ChildNeighborListArray", n))
            return false;
        for (const MotionNeighborList& list : data->m_ChildNeighborListArray)
        {
            for (uint32_t neighbor : list.m_NeighborArray)
            {
                // A neighbour is a position among this node's children, not a node index, so it is
                // held against n.
                if (!Expect(int64_t(neighbor) < n, "m_NeighborArray", neighbor))
                    return false;
            }
        }
        return true;
    }

    bool CheckParameters(const ControllerConstant& constant)
    {
        const ValueArrayConstant* values = constant.m_Values.Get();
        const ValueArray* defaults = constant.m_DefaultValues.Get();
        if (values == nullptr)
            return true;
        for (const ValueConstant& value : values->m_ValueArray)
        {
            const bool hasArray = value.m_Type == kFloatType || value.m_Type == kIntType || value.m_Type == kBoolType
                || value.m_Type == kTriggerType || value.m_Type == kPositionType || value.m_Type == kQuaternionType
                || value.m_Type == kScaleType;
            // m_Index counts within the default values of its own type: with two floats and one
            // bool, a float may use 0 or 1 and the bool only 0. Missing defaults fail only once a
            // parameter of a listed type needs them.
            if (hasArray && !Expect(defaults != nullptr && value.m_Index < defaults->CountOfType(value.m_Type), "m_Index", value.m_Index))
                return false;
        }
        return true;
    }

    const char* m_AssetName;
};
} // namespace

bool CheckControllerConstant(const ControllerConstant& constant, const char* assetName)
{
    // The checker keeps the name's pointer without copying it, and lives only for this call.
    return ControllerConstantChecker(assetName).Check(constant);
}
