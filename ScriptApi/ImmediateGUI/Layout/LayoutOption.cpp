/*
 * Stores an option's kind beside its still boxed value and unboxes that value on request. The
 * entry or group applying the option chooses the reader by kind, since nothing here checks that
 * the two match.
 */
#include "ScriptApi/ImmediateGUI/Layout/LayoutOption.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace RadirEngine
{
void LayoutOption::Construct(int32_t optionKind, managed::Object* optionValue)
{
    kind = optionKind;
    value = optionValue;
}

// A failed allocation raises the out-of-memory error, so callers get no null back.
LayoutOption* LayoutOption::Make(int32_t kind, managed::Object* value)
{
    auto* option = static_cast<LayoutOption*>(managed::NewObject(managed::ClassOf<LayoutOption>()));
    if (option == nullptr)
        managed::RaiseOutOfMemory();
    option->Construct(kind, value);
    return option;
}

float LayoutOption::FloatValue()
{
    return managed::UnboxAs<float>(value);
}

int32_t LayoutOption::IntValue()
{
    return managed::UnboxAs<int32_t>(value);
}

RADIR_MANAGED_CLASS(LayoutOption, managed::Object, "RadirEngine", "LayoutOption")
{
    builder.Sealed();
    RADIR_FIELD(kind);
    RADIR_FIELD(value);
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine
