/*
 * Describes the test script classes to the managed runtime, with their parents, fields, access and
 * callbacks, and holds the bodies of their few methods. The descriptors decide what the serializer
 * sees, and the layout, value and reference scripts register their fields in the order their tests
 * expect in the stream. The methods leave traces, in static counters, in a list of ids or in the
 * instance itself, from which a test can tell that they ran.
 */
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Runtime/Mono/Serialization/GUIStyle.h"

namespace MonoTests
{
int FieldCallbackScript::s_Before = 0;
int FieldCallbackScript::s_After = 0;
int FieldStyle::s_AfterDeserialize = 0;
int FieldStyle::s_Constructed = 0;

// The managed object owns the native style it creates here, and Finalize is what releases it.
void FieldStyle::Construct()
{
    m_Ptr = new GUIStyle();
    ++s_Constructed;
}

void FieldStyle::Finalize()
{
    // The cast gives delete the real type, which it needs to run the destructor. Clearing the
    // pointer afterwards makes a second call harmless, since deleting null does nothing.
    delete static_cast<GUIStyle*>(m_Ptr);
    m_Ptr = nullptr;
}

void FieldStyle::InternalOnAfterDeserialize()
{
    ++s_AfterDeserialize;
}

void FieldCallbackPoint::OnBeforeSerialize()
{
    // Adds instead of assigning, so repeated calls show: a value of 5 becomes 105 after one call
    // and 205 after two.
    value += 100;
}

void FieldCallbackPoint::OnAfterDeserialize()
{
    // This count lives in the instance but is registered as not serialized, so reading a stream
    // does not overwrite it.
    ++afterCalls;
}

void FieldCallbackScript::OnBeforeSerialize()
{
    ++s_Before;
}

void FieldCallbackScript::OnAfterDeserialize()
{
    ++s_After;
}

RADIR_MANAGED_ENUM(ShortFieldEnum, "MonoTests", "ShortFieldEnum")
RADIR_MANAGED_ENUM(IntFieldEnum, "MonoTests", "IntFieldEnum")
RADIR_MANAGED_ENUM(ByteFieldEnum, "MonoTests", "ByteFieldEnum")

const managed::ClassDescriptor& ManagedDescriptorOf(managed::TypeTag<FieldGenericBoxDefinition>)
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. It is marked serializable, so a refusal of the box field cannot be put down to
    // a missing mark.
    static const managed::ClassDescriptor descriptor
        = managed::MakeGenericDefinitionDescriptor<FieldGenericBoxDefinition, managed::Object>(
            "MonoTests", "FieldGenericBox`1", 1, managed::kTypeSerializable);
    return descriptor;
}

RADIR_MANAGED_CLASS(FieldBaseScript, MonoBehaviourDouble, "", "FieldBaseScript")
{
    RADIR_FIELD(baseValue);
}

// The base value is registered by the parent class only and is not repeated here.
RADIR_MANAGED_CLASS(FieldLayoutScript, FieldBaseScript, "", "FieldLayoutScript")
{
    RADIR_FIELD(flag);
    RADIR_FIELD(first);
    RADIR_FIELD(second);
    RADIR_FIELD(number);
    RADIR_FIELD(letter);
    RADIR_FIELD(hidden).Private();
    RADIR_FIELD(skipped).NotSerialized();
    RADIR_FIELD(shortEnum);
    RADIR_FIELD(intEnum);
    RADIR_FIELD(byteEnum);
    RADIR_FIELD(box);
    RADIR_FIELD(shortEnums);
}

RADIR_MANAGED_CLASS(FieldValuesScript, MonoBehaviourDouble, "", "FieldValuesScript")
{
    // The text has to stay first and wide behind it: the truncated stream test breaks off inside
    // the text and checks that wide is untouched.
    RADIR_FIELD(text);
    RADIR_FIELD(position);
    RADIR_FIELD(matrix);
    RADIR_FIELD(tint);
    RADIR_FIELD(wide);
    RADIR_FIELD(precise);
}

// Deriving from the engine's object class makes a field of this type a stored reference, unlike
// FieldInnerData, whose fields are written in place.
RADIR_MANAGED_CLASS(FieldTarget, RadirEngine::Object, "MonoTests", "FieldTarget") { }

RADIR_MANAGED_CLASS(FieldInnerData, managed::Object, "MonoTests", "FieldInnerData")
{
    builder.Serializable();
    RADIR_FIELD(count);
    RADIR_FIELD(target);
}

RADIR_MANAGED_STRUCT(FieldPoint, "MonoTests", "FieldPoint")
{
    RADIR_FIELD(x);
    RADIR_FIELD(y);
}

RADIR_MANAGED_CLASS(FieldReferenceScript, MonoBehaviourDouble, "", "FieldReferenceScript")
{
    RADIR_FIELD(target);
    RADIR_FIELD(inner);
    RADIR_FIELD(point);
    RADIR_FIELD(plain);
}

RADIR_MANAGED_CLASS(FieldPartsScript, MonoBehaviourDouble, "", "FieldPartsScript")
{
    RADIR_FIELD(part);
    RADIR_FIELD(outside);
}

void AwakePartsScript::Awake()
{
    // The implicit conversion tests for a live object before the id is read, so a null part is
    // recorded as 0 and never dereferenced.
    s_partsSeen.push_back(RadirEngine::Object::op_Implicit(part) ? part->instanceID : 0);
}

void AwakePartsScript::OnEnable()
{
    // Adds a second entry to the same static list, so a script that gets both calls leaves two, in
    // call order.
    s_partsSeen.push_back(RadirEngine::Object::op_Implicit(part) ? part->instanceID : 0);
}

RADIR_MANAGED_CLASS(AwakePartsScript, FieldPartsScript, "", "AwakePartsScript")
{
    RADIR_METHOD(Awake);
    RADIR_METHOD(OnEnable);
}

// Both classes of the cycle are marked serializable, so each is nested in the other and only the
// depth limit ends the descent.
RADIR_MANAGED_CLASS(FieldCycleA, managed::Object, "MonoTests", "FieldCycleA")
{
    builder.Serializable();
    RADIR_FIELD(next);
}

RADIR_MANAGED_CLASS(FieldCycleB, managed::Object, "MonoTests", "FieldCycleB")
{
    builder.Serializable();
    RADIR_FIELD(next);
}

RADIR_MANAGED_CLASS(FieldCycleScript, MonoBehaviourDouble, "", "FieldCycleScript")
{
    RADIR_FIELD(head);
}

RADIR_MANAGED_CLASS(FieldCallbackScript, MonoBehaviourDouble, "", "FieldCallbackScript")
{
    RADIR_FIELD(value);
    builder.AddInterface<RadirEngine::ISerializationCallbackReceiver>();
    // The callbacks implement an interface, and the CLI requires such methods to be virtual.
    RADIR_METHOD(OnBeforeSerialize).Virtual();
    RADIR_METHOD(OnAfterDeserialize).Virtual();
}

RADIR_MANAGED_CLASS(FieldArrayScript, MonoBehaviourDouble, "", "FieldArrayScript")
{
    RADIR_FIELD(flags);
    RADIR_FIELD(signedBytes);
    RADIR_FIELD(shorts);
    RADIR_FIELD(numbers);
    RADIR_FIELD(names);
    RADIR_FIELD(matrices);
    RADIR_FIELD(list);
}

RADIR_MANAGED_CLASS(FieldObjectArrayScript, MonoBehaviourDouble, "", "FieldObjectArrayScript")
{
    RADIR_FIELD(targets);
    RADIR_FIELD(inners);
    RADIR_FIELD(points);
    RADIR_FIELD(targetList);
}

RADIR_MANAGED_CLASS(FieldStyle, managed::Object, "MonoTests", "FieldStyle")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_CONSTRUCTOR(Construct);
    // Overrides the finalizer of the root object class, which has family access in the CLI, so the
    // override is declared with the same.
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(InternalOnAfterDeserialize).Private();
}

RADIR_MANAGED_CLASS(FieldWrappedScript, MonoBehaviourDouble, "", "FieldWrappedScript")
{
    RADIR_FIELD(curve);
    RADIR_FIELD(gradient);
    RADIR_FIELD(offset);
    RADIR_FIELD(offsets);
    RADIR_FIELD(style);
    RADIR_FIELD(styles);
}

RADIR_MANAGED_STRUCT(FieldCallbackPoint, "MonoTests", "FieldCallbackPoint")
{
    builder.Serializable();
    RADIR_FIELD(value);
    RADIR_FIELD(afterCalls).NotSerialized();
    builder.AddInterface<RadirEngine::ISerializationCallbackReceiver>();
    RADIR_METHOD(OnBeforeSerialize).Virtual();
    RADIR_METHOD(OnAfterDeserialize).Virtual();
}

RADIR_MANAGED_CLASS(FieldStructCallbackScript, MonoBehaviourDouble, "", "FieldStructCallbackScript")
{
    RADIR_FIELD(point);
}
RADIR_MANAGED_CLASS(LayoutBeforeScript, MonoBehaviourDouble, "", "LayoutBeforeScript")
{
    RADIR_FIELD(kept);
    RADIR_FIELD(last);
}

// The added field sits between the two old ones, so it matters how old data is matched. With kept
// 1 and last 2 stored, matching by position would put 2 into added; matching by name gives 1 and 2
// and leaves added at the 7 set by Construct.
RADIR_MANAGED_CLASS(LayoutAfterScript, MonoBehaviourDouble, "", "LayoutAfterScript")
{
    RADIR_FIELD(kept);
    RADIR_FIELD(added);
    RADIR_FIELD(last);
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(FieldLinkScript, MonoBehaviourDouble, "", "FieldLinkScript")
{
    RADIR_FIELD(partner);
    RADIR_FIELD(rect);
    RADIR_FIELD(mark);
}
} // namespace MonoTests
