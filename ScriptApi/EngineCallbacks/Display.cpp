/*
 * Keeps the script-visible display list in step with the engine's native display handles. The
 * static constructor sets up a one-entry default, RecreateDisplayList replaces it from an array of
 * handles, and FireDisplaysUpdated notifies the script handler as a separate step. Outside the
 * early returns, mainDisplay is the same object as the first list entry.
 */
#include "ScriptApi/EngineCallbacks/Display.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

namespace RadirEngine
{
namespace
{
Display* NewDisplay(void* handle)
{
    auto* display = managed::New<Display>();
    display->nativeDisplay = handle;
    return display;
}

// Native callers reach the class without the runtime's first-use initialisation.
void EnsureDisplayList()
{
    managed::Exception* exception = nullptr;
    managed::ClassOf<Display>()->RunStaticConstructor(&exception);
}
} // namespace

void Display::StaticConstruct()
{
    displays = managed::ArrayOf<Display*>::New(1);
    displays->Data()[0] = NewDisplay(nullptr);
    mainDisplay = displays->Data()[0];
    onDisplaysUpdated = nullptr;
}

void Display::RecreateDisplayList(managed::ArrayOf<void*>* handles)
{
    // Must come before the list is assigned: a static constructor running later would overwrite
    // the rebuilt list with the one-entry default and clear the handler.
    EnsureDisplayList();
    if (handles == nullptr)
        managed::RaiseNullReference();
    // Without a screen there is no main display to name: keep the list as it is rather than
    // leave an empty list behind a failure.
    if (handles->GetLength() == 0)
        return;
    // The new list is filled before it is published, so an exception raised while allocating
    // leaves the old list and main display in place. Every entry is a new object, even for a
    // handle that was listed before; scripts holding an earlier Display keep one that is no longer
    // in the list.
    managed::ArrayOf<Display*>* rebuilt = managed::ArrayOf<Display*>::New(handles->GetLength());
    for (uint32_t i = 0; i < handles->GetLength(); ++i)
        rebuilt->Data()[i] = NewDisplay(handles->Data()[i]);
    displays = rebuilt;
    mainDisplay = rebuilt->Data()[0];
}

void Display::FireDisplaysUpdated()
{
    EnsureDisplayList();
    if (onDisplaysUpdated != nullptr)
        onDisplaysUpdated->Invoke();
}

RADIR_MANAGED_CLASS(DisplaysUpdatedDelegate, managed::Object, "RadirEngine", "DisplaysUpdatedDelegate")
{
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_METHOD(Invoke);
}

RADIR_MANAGED_CLASS(Display, managed::Object, "RadirEngine", "Display")
{
    RADIR_FIELD(nativeDisplay).Internal();
    RADIR_STATIC_FIELD(displays);
    RADIR_STATIC_FIELD(mainDisplay);
    RADIR_STATIC_FIELD(onDisplaysUpdated);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_CONSTRUCTOR(ConstructWithHandle);
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(RecreateDisplayList).Private();
    RADIR_METHOD(FireDisplaysUpdated).Private();
}
} // namespace RadirEngine
