#include "Runtime/Mono/ManagedStringArg.h"

#include "Runtime/Mono/ScriptingAPI.h"

CoreString ManagedStringArg::ToUTF8(ScriptingStringPtr* slot)
{
    return ScriptingStringToUTF8(*slot);
}

void ManagedStringArg::Assign(ScriptingStringPtr* slot, const char* text)
{
    *slot = ScriptingStringNew(text);
}
