/*
 * Manages the life, wiring and input weights of nodes in a playable graph. A node's m_Ptr decides
 * whether it counts as live: construction clears it before the native playable is made, and
 * release clears it again afterwards. Connecting, disconnecting and weighting check their
 * arguments here, raising managed exceptions, and then cross over through the Internal methods;
 * time, state and port queries forward directly. Comparisons treat null and released nodes alike,
 * and the block at the end publishes all this to scripts.
 */
#include "ScriptApi/Rendering/Playable.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

#include <string>

namespace RadirEngine
{
namespace
{
// The null test has to come first, since the second test reads through the pointer.
bool IsEmpty(Playable* playable)
{
    return playable == nullptr || playable->m_Ptr == nullptr;
}
} // namespace

// The constructor without arguments makes a native playable at once; the other overload lets the
// caller decline that.
void Playable::Construct()
{
    ConstructWithNative(true);
}

// With createNative false the node has an id but no native playable, so IsEmpty holds and
// CheckValid raises for it until m_Ptr is set by other means.
void Playable::ConstructWithNative(bool createNative)
{
    // Cleared before the native call, which is given only this object; clearing afterwards would
    // wipe out a pointer stored by that call.
    m_Ptr = nullptr;
    // Drawn even when no native playable is made, because GetHashCode returns it. Release leaves
    // it alone, so the hash stays the same for the object's whole life.
    m_UniqueId = GenerateUniqueId();
    if (createNative)
        InstantiateEnginePlayable();
}

void Playable::Release()
{
    // The native side receives just the node, so m_Ptr must still be set when it is called.
    // Clearing it afterwards makes IsAlive return false and keeps Finalize from releasing a second
    // time.
    ReleaseEnginePlayable();
    m_Ptr = nullptr;
}

void Playable::Dispose()
{
    Release();
    // The native playable is gone by now, so the collector is told that the finalizer needn't run
    // for this object.
    managed::Heap::SuppressFinalize(this);
}

// A node never made or already released has nothing native to free.
void Playable::Finalize()
{
    if (m_Ptr != nullptr)
        Release();
}

bool Playable::Connect(Playable* source, Playable* target)
{
    // -1 stands for an unspecified port. It passes the index checks in ConnectPorts and reaches
    // ConnectInternal unchanged.
    return ConnectPorts(source, target, -1, -1);
}

// The source port is tested against the source's own inputs; a null target raises at its test.
bool Playable::ConnectPorts(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    // For a null or released source this raises with the text "Playable 'source' is null or has
    // been released."
    CheckValid(source, "source");
    if (!SameNode(source, nullptr))
        source->CheckInputIndex(sourceOutputPort, true);
    if (target == nullptr)
        managed::RaiseNullReference();
    // -1 is accepted; any other port must be an existing input. A target with 2 inputs takes 0 or
    // 1 and raises for 2.
    target->CheckInputIndex(targetInputPort, true);
    return ConnectInternal(source, target, sourceOutputPort, targetInputPort);
}

void Playable::Disconnect(Playable* target, int32_t inputPort)
{
    CheckValid(target, "target");
    // Here -1 is no wildcard and raises like any negative index, since disconnecting needs one
    // definite input.
    target->CheckInputIndex(inputPort, false);
    DisconnectInternal(target, inputPort);
}

void Playable::SetInputWeight(int32_t inputIndex, float weight)
{
    // The check raises on a bad index, so the native setter isn't reached and no weight changes.
    CheckInputIndex(inputIndex, false);
    SetInputWeightInternal(inputIndex, weight);
}

float Playable::GetInputWeight(int32_t inputIndex)
{
    CheckInputIndex(inputIndex, false);
    return GetInputWeightInternal(inputIndex);
}

void Playable::GetInputList(managed::List<Playable*>* list)
{
    if (list == nullptr)
        managed::RaiseNullReference();
    // Emptied first so that a list reused from an earlier query doesn't keep its old nodes. The
    // caller's own list is filled, so other holders of it see the change.
    list->Clear();
    GetInputsInternal(list);
}

void Playable::GetOutputList(managed::List<Playable*>* list)
{
    if (list == nullptr)
        managed::RaiseNullReference();
    // Same contract as GetInputList: null raises before anything is touched, and earlier contents
    // are dropped.
    list->Clear();
    GetOutputsInternal(list);
}

bool Playable::IsAlive(Playable* playable)
{
    if (playable == nullptr)
        managed::RaiseNullReference();
    return playable->m_Ptr != nullptr;
}

bool Playable::SameNode(Playable* a, Playable* b)
{
    const bool aEmpty = IsEmpty(a);
    const bool bEmpty = IsEmpty(b);
    // If either side is empty the answer is settled without asking for native ids: null against a
    // released node is true == true, so equal; null against a live node is true == false, so
    // different.
    if (aEmpty || bEmpty)
        return aEmpty == bEmpty;
    // Both are live here. Comparing native ids rather than addresses lets two managed objects
    // count as the same node.
    return a->GetUniqueIDInternal() == b->GetUniqueIDInternal();
}

bool Playable::Equals(managed::Object* other)
{
    // The cast is made only for a Playable or a class derived from it. Null and objects of other
    // classes become a null playable, which SameNode then finds equal only if this node is itself
    // empty.
    Playable* playable = other != nullptr
            && (other->GetClass() == managed::ClassOf<Playable>()
                || other->GetClass()->IsSubclassOf(managed::ClassOf<Playable>(), false))
        ? static_cast<Playable*>(other)
        : nullptr;
    return SameNode(this, playable);
}

// Failure leaves by exception, so a return always means the playable is usable and callers can
// ignore the result. The name goes into the message to tell the script which argument was at
// fault.
bool Playable::CheckValid(Playable* playable, const char* name)
{
    if (IsEmpty(playable))
        managed::RaiseNullReference((std::string("Playable '") + name + "' is null or has been released.").c_str());
    return true;
}

void Playable::CheckInputIndex(int32_t index, bool acceptAny)
{
    // Only callers that pass acceptAny get the wildcard; for the others -1 falls through to the
    // negative test below.
    if (index == -1 && acceptAny)
        return;
    if (index < 0)
        managed::Raise(managed::ClassOf<managed::IndexOutOfRangeException>(), "Index must be positive.");
    // The count comes from fetching the inputs array, so every check that gets this far makes a
    // native call. A null array counts as no inputs, and then any index raises.
    const managed::ArrayOf<Playable*>* inputs = GetInputs();
    const int32_t count = inputs != nullptr ? int32_t(inputs->GetLength()) : 0;
    if (index < count)
        return;
    // With index 5 and 2 inputs the text reads "Index 5 is greater than the number of available
    // inputs (2)."
    managed::Raise(managed::ClassOf<managed::IndexOutOfRangeException>(),
        ("Index " + std::to_string(index) + " is greater than the number of available inputs (" + std::to_string(count)
            + ").")
            .c_str());
}

double Playable::get_time()
{
    // Time is a double on both sides of the call; the function type and the signature have to keep
    // it so.
    return RADIR_INTERNAL_CALL(double (*)(Playable*), "RadirEngine.Experimental.Director.Playable::get_time()")(this);
}

void Playable::set_time(double value)
{
    RADIR_INTERNAL_CALL(
        void (*)(Playable*, double), "RadirEngine.Experimental.Director.Playable::set_time(System.Double)")
    (this, value);
}

PlayState Playable::get_state()
{
    return RADIR_INTERNAL_CALL(PlayState(*)(Playable*), "RadirEngine.Experimental.Director.Playable::get_state()")(
        this);
}

void Playable::set_state(PlayState value)
{
    RADIR_INTERNAL_CALL(void (*)(Playable*, PlayState),
        "RadirEngine.Experimental.Director.Playable::set_state(RadirEngine.Experimental.Director.PlayState)")
    (this, value);
}

Playable* Playable::GetInput(int32_t inputPort)
{
    return RADIR_INTERNAL_CALL(Playable * (*)(Playable*, int32_t),
        "RadirEngine.Experimental.Director.Playable::GetInput(System.Int32)")(this, inputPort);
}

// Besides serving scripts, this is what CheckInputIndex uses to learn the number of inputs.
managed::ArrayOf<Playable*>* Playable::GetInputs()
{
    return RADIR_INTERNAL_CALL(
        managed::ArrayOf<Playable*> * (*)(Playable*), "RadirEngine.Experimental.Director.Playable::GetInputs()")(this);
}

int32_t Playable::get_inputCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Playable*), "RadirEngine.Experimental.Director.Playable::get_inputCount()")(
        this);
}

int32_t Playable::get_outputCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Playable*), "RadirEngine.Experimental.Director.Playable::get_outputCount()")(
        this);
}

void Playable::ClearInputs()
{
    RADIR_INTERNAL_CALL(void (*)(Playable*), "RadirEngine.Experimental.Director.Playable::ClearInputs()")(this);
}

Playable* Playable::GetOutput(int32_t outputPort)
{
    return RADIR_INTERNAL_CALL(Playable * (*)(Playable*, int32_t),
        "RadirEngine.Experimental.Director.Playable::GetOutput(System.Int32)")(this, outputPort);
}

managed::ArrayOf<Playable*>* Playable::GetOutputs()
{
    return RADIR_INTERNAL_CALL(
        managed::ArrayOf<Playable*> * (*)(Playable*), "RadirEngine.Experimental.Director.Playable::GetOutputs()")(this);
}

// Static and without arguments: the id comes from the native side and not from a counter kept
// here.
int32_t Playable::GenerateUniqueId()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(), "RadirEngine.Experimental.Director.Playable::GenerateUniqueId()")();
}

void Playable::InstantiateEnginePlayable()
{
    RADIR_INTERNAL_CALL(void (*)(Playable*), "RadirEngine.Experimental.Director.Playable::InstantiateEnginePlayable()")
    (this);
}

void Playable::ReleaseEnginePlayable()
{
    RADIR_INTERNAL_CALL(void (*)(Playable*), "RadirEngine.Experimental.Director.Playable::ReleaseEnginePlayable()")
    (this);
}

// SameNode calls this only after ruling out empty nodes, so a native playable is there to be
// asked.
intptr_t Playable::GetUniqueIDInternal()
{
    return RADIR_INTERNAL_CALL(
        intptr_t(*)(Playable*), "RadirEngine.Experimental.Director.Playable::GetUniqueIDInternal()")(this);
}

// Ports arrive already checked by ConnectPorts, and -1 may still be among them. Its bool result is
// what Connect returns to the script.
bool Playable::ConnectInternal(Playable* source, Playable* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    return RADIR_INTERNAL_CALL(bool (*)(Playable*, Playable*, int32_t, int32_t),
        "RadirEngine.Experimental.Director.Playable::ConnectInternal(RadirEngine.Experimental.Director.Playable,"
        "RadirEngine.Experimental.Director.Playable,System.Int32,System.Int32)")(
        source, target, sourceOutputPort, targetInputPort);
}

void Playable::DisconnectInternal(Playable* target, int32_t inputPort)
{
    RADIR_INTERNAL_CALL(void (*)(Playable*, int32_t),
        "RadirEngine.Experimental.Director.Playable::DisconnectInternal(RadirEngine.Experimental.Director.Playable,"
        "System.Int32)")
    (target, inputPort);
}

// Expects an index that SetInputWeight has already checked against the inputs.
bool Playable::SetInputWeightInternal(int32_t inputIndex, float weight)
{
    return RADIR_INTERNAL_CALL(bool (*)(Playable*, int32_t, float),
        "RadirEngine.Experimental.Director.Playable::SetInputWeightInternal(System.Int32,System.Single)")(
        this, inputIndex, weight);
}

float Playable::GetInputWeightInternal(int32_t inputIndex)
{
    return RADIR_INTERNAL_CALL(float (*)(Playable*, int32_t),
        "RadirEngine.Experimental.Director.Playable::GetInputWeightInternal(System.Int32)")(this, inputIndex);
}

// The parameter is a plain object to match System.Object in the signature; GetInputList passes a
// list of playables, already emptied.
void Playable::GetInputsInternal(managed::Object* list)
{
    RADIR_INTERNAL_CALL(void (*)(Playable*, managed::Object*),
        "RadirEngine.Experimental.Director.Playable::GetInputsInternal(System.Object)")
    (this, list);
}

void Playable::GetOutputsInternal(managed::Object* list)
{
    RADIR_INTERNAL_CALL(void (*)(Playable*, managed::Object*),
        "RadirEngine.Experimental.Director.Playable::GetOutputsInternal(System.Object)")
    (this, list);
}

RADIR_MANAGED_ENUM(PlayState, "RadirEngine.Experimental.Director", "PlayState")

RADIR_MANAGED_STRUCT(FrameData, "RadirEngine.Experimental.Director", "FrameData")
{
    // Each field of the struct has its own line here; one added to the struct needs a line too
    // before managed code can see it.
    RADIR_FIELD(m_UpdateId);
    RADIR_FIELD(m_Time);
    RADIR_FIELD(m_LastTime);
    RADIR_FIELD(m_TimeScale);
}

RADIR_MANAGED_CLASS(Playable, managed::Object, "RadirEngine.Experimental.Director", "Playable")
{
    // Internal visibility keeps the native pointer away from scripts in other assemblies, which
    // can use IsAlive to test for it.
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_FIELD(m_UniqueId).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithNative);
    RADIR_METHOD(Release);
    RADIR_METHOD(Dispose);
    // Overrides the base object's finalizer, with family access so that only the class and its
    // descendants can name it.
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(Connect);
    // The four-argument form becomes a second Connect overload beside the two-argument one.
    RADIR_METHOD_AS("Connect", &Playable::ConnectPorts);
    RADIR_METHOD(Disconnect);
    RADIR_METHOD(SetInputWeight);
    RADIR_METHOD(GetInputWeight);
    RADIR_METHOD(GetInputList);
    RADIR_METHOD(GetOutputList);
    RADIR_METHOD(get_time);
    RADIR_METHOD(set_time);
    RADIR_METHOD(get_state);
    RADIR_METHOD(set_state);
    RADIR_METHOD(GetInput);
    RADIR_METHOD(GetInputs);
    RADIR_METHOD(get_inputCount);
    RADIR_METHOD(get_outputCount);
    RADIR_METHOD(ClearInputs);
    RADIR_METHOD(GetOutput);
    RADIR_METHOD(GetOutputs);
    RADIR_METHOD(IsAlive);
    // These op_ names are the standard ones .NET languages bind to ==, != and implicit conversion.
    // A script can thus write a node as a condition, and it is false for null or released nodes.
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
    RADIR_METHOD(op_Implicit);
    RADIR_METHOD(Equals);
    RADIR_METHOD(GetHashCode);
    // This hook and the three after it are virtual so that script classes can override them; the
    // versions here do nothing.
    RADIR_METHOD(PrepareFrame).Virtual();
    RADIR_METHOD(ProcessFrame).Virtual();
    RADIR_METHOD(OnSetTime).Virtual();
    RADIR_METHOD(OnSetPlayState).Virtual();
}
} // namespace RadirEngine
