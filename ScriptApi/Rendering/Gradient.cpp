#include "ScriptApi/Rendering/Gradient.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(Gradient, managed::Object, "RadirEngine", "Gradient")
{
    RADIR_FIELD(m_Ptr).Internal();
}
} // namespace RadirEngine
