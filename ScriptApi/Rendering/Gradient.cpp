#include "ScriptApi/Rendering/Gradient.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void Gradient::Construct()
{
    RADIR_INTERNAL_CALL(void (*)(Gradient*), "RadirEngine.Gradient::Init()")(this);
}

void Gradient::Finalize()
{
    RADIR_INTERNAL_CALL(void (*)(Gradient*), "RadirEngine.Gradient::Cleanup()")(this);
}

RADIR_MANAGED_CLASS(Gradient, managed::Object, "RadirEngine", "Gradient")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Finalize).Override().Family();
}
} // namespace RadirEngine
