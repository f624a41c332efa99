#include "Runtime/ObjectModel/ScriptingWrapperBinding.h"

namespace
{
const ScriptingWrapperBinding* gScriptingWrapperBinding = nullptr;
}

void SetScriptingWrapperBinding(const ScriptingWrapperBinding* binding)
{
    gScriptingWrapperBinding = binding;
}

const ScriptingWrapperBinding* GetScriptingWrapperBinding()
{
    return gScriptingWrapperBinding;
}
