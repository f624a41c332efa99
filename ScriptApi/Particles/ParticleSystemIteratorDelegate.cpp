/*
 * Builds the visitor objects for the particle tree walk and registers their class, sealed and
 * nested in ParticleSystem.
 */
#include "ScriptApi/Particles/ParticleSystemIteratorDelegate.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Particles/ParticleSystem.h"

namespace RadirEngine
{
ParticleSystemIteratorDelegate* ParticleSystemIteratorDelegate::Create(Function function, managed::Object* target)
{
    auto* iterator = managed::New<ParticleSystemIteratorDelegate>();
    // The pointer is stored untyped and Invoke casts it back to Function, so it must have been
    // created with exactly that signature.
    iterator->function = reinterpret_cast<void*>(function);
    iterator->target = target;
    return iterator;
}

RADIR_MANAGED_CLASS(ParticleSystemIteratorDelegate, managed::Object, "", "IteratorDelegate")
{
    builder.NestedIn<ParticleSystem>();
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_METHOD(Invoke);
}
} // namespace RadirEngine
