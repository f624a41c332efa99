/*
 * Holds the one shared list of enabled raycasters, which GetAll creates on first use, so Add and
 * Remove work before anyone has asked for it.
 */
#include "ScriptApi/Widgets/EventSystem/RaycasterRegistry.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterBase.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
managed::List<RaycasterBase*>* RaycasterRegistry::GetAll()
{
    if (s_Raycasters == nullptr)
        s_Raycasters = managed::List<RaycasterBase*>::New();
    return s_Raycasters;
}

void RaycasterRegistry::Add(RaycasterBase* raycaster)
{
    // Keeps one entry per raycaster and its first position: adding A, B, A leaves A, B.
    if (!GetAll()->Contains(raycaster))
        GetAll()->Add(raycaster);
}

void RaycasterRegistry::Remove(RaycasterBase* raycaster)
{
    GetAll()->Remove(raycaster);
}

RADIR_MANAGED_CLASS(RaycasterRegistry, managed::Object, kWidgetsNamespace, "RaycasterRegistry")
{
    builder.Abstract().Sealed();
    RADIR_STATIC_FIELD(s_Raycasters).Private();
    RADIR_METHOD(Add);
    RADIR_METHOD(Remove);
    RADIR_METHOD(GetAll);
}
} // namespace RadirEngine::UI
