#include "ScriptApi/Widgets/Rebuild/ClipperSet.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
void Clipper::PerformClipping()
{
    managed::RaiseMissingMethod("PerformClipping");
}

ClipperSet* ClipperSet::GetInstance()
{
    if (s_Instance == nullptr)
        s_Instance = managed::New<ClipperSet>();
    return s_Instance;
}

void ClipperSet::Register(Clipper* clipper)
{
    if (clipper != nullptr)
        GetInstance()->clippers->AddUnique(clipper);
}

void ClipperSet::Unregister(Clipper* clipper)
{
    if (clipper != nullptr)
        GetInstance()->clippers->Remove(clipper);
}

void ClipperSet::Cull()
{
    IndexedList<Clipper*>* clippers = GetInstance()->clippers;
    for (int32_t i = 0; i < clippers->get_Count(); ++i)
        managed::CallVirtual<&Clipper::PerformClipping>(clippers->get_Item(i));
}

RADIR_MANAGED_INTERFACE(Clipper, kWidgetsNamespace, "Clipper")
{
    RADIR_METHOD(PerformClipping).Abstract();
}

RADIR_MANAGED_CLASS(ClipperSet, managed::Object, kWidgetsNamespace, "ClipperSet")
{
    builder.Sealed();
    RADIR_FIELD(clippers).Private();
    RADIR_STATIC_FIELD(s_Instance).Private();
    RADIR_CONSTRUCTOR(Construct).Private();
    RADIR_METHOD(GetInstance);
    RADIR_METHOD(Register);
    RADIR_METHOD(Unregister);
    RADIR_METHOD(Cull);
}
} // namespace RadirEngine::UI
