#include "ScriptApi/Core/Coroutine.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void Coroutine::ReleaseCoroutine()
{
    RADIR_INTERNAL_CALL(void (*)(Coroutine*), "RadirEngine.Coroutine::ReleaseCoroutine()")(this);
}

void Coroutine::Finalize()
{
    // The base finalizer is System.Object's, which does nothing: running it is running nothing,
    // so the release's exception passes on unchanged.
    ReleaseCoroutine();
}

RADIR_MANAGED_CLASS(Coroutine, CoroutineWaitBase, "RadirEngine", "Coroutine")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_METHOD(ReleaseCoroutine).Private();
    RADIR_METHOD(Finalize).Override().Family();
}
} // namespace RadirEngine
