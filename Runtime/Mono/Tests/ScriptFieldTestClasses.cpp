#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace MonoTests
{
int FieldCallbackScript::s_Before = 0;
int FieldCallbackScript::s_After = 0;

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

RADIR_MANAGED_CLASS(FieldBaseScript, MonoBehaviourDouble, "", "FieldBaseScript")
{
    RADIR_FIELD(baseValue);
}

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
}

RADIR_MANAGED_CLASS(FieldValuesScript, MonoBehaviourDouble, "", "FieldValuesScript")
{
    RADIR_FIELD(text);
    RADIR_FIELD(position);
    RADIR_FIELD(matrix);
    RADIR_FIELD(tint);
    RADIR_FIELD(wide);
    RADIR_FIELD(precise);
}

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
    RADIR_METHOD(OnBeforeSerialize).Virtual();
    RADIR_METHOD(OnAfterDeserialize).Virtual();
}
} // namespace MonoTests
