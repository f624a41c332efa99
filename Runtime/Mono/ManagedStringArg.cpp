#include "Runtime/Mono/ManagedStringArg.h"

#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

CoreString ManagedStringArg::ToUTF8(ScriptingStringPtr* slot)
{
    return ScriptingStringToUTF8(*slot);
}

void ManagedStringArg::Assign(ScriptingStringPtr* slot, const char* text)
{
    *slot = ScriptingStringNew(text);
}

int32_t ManagedStringArg::ToPropertyID(ScriptingStringPtr* slot)
{
    // A queued request would keep the address of this frame's variable: before start-up a name
    // has no id yet.
    if (IsNull(slot) || !FastPropertyName::IsRegistryCreated())
        return FastPropertyName::kInvalid;
    int32_t id = FastPropertyName::kInvalid;
    FastPropertyName::Init(id, ToUTF8(slot).c_str());
    return id;
}
