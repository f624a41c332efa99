#include "ScriptApi/Particles/ParticleSystem.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Binding/ScriptDisposal.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

namespace RadirEngine
{
namespace
{
bool PlayVisited(managed::Object*, ParticleSystem* system)
{
    return ParticleSystem::Internal_Play(system);
}

bool AliveVisited(managed::Object*, ParticleSystem* system)
{
    return ParticleSystem::Internal_IsAlive(system);
}
} // namespace

void ParticleSystem::PlayTree(bool withChildren)
{
    if (s_PlayDelegate == nullptr)
        s_PlayDelegate = ParticleSystemIteratorDelegate::Create(&PlayVisited, nullptr);
    ForEachInTree(withChildren, s_PlayDelegate);
}

bool ParticleSystem::IsAlive(bool withChildren)
{
    if (s_IsAliveDelegate == nullptr)
        s_IsAliveDelegate = ParticleSystemIteratorDelegate::Create(&AliveVisited, nullptr);
    return ForEachInTree(withChildren, s_IsAliveDelegate);
}

bool ParticleSystem::ForEachInTree(bool recurse, ParticleSystemIteratorDelegate* f)
{
    if (f == nullptr)
        managed::RaiseNullReference();
    bool result = f->Invoke(this);
    if (recurse)
        result = ForEachBelow(get_transform(), f) | result; // no short cut: the walk always runs
    return result;
}

bool ParticleSystem::ForEachBelow(Transform* transform, ParticleSystemIteratorDelegate* f)
{
    if (transform == nullptr)
        managed::RaiseNullReference();
    TransformChildEnumerator* children = transform->GetEnumerator();
    return DisposeAfter(children,
        [&]
        {
            while (children->MoveNext())
            {
                Transform* child = CastTo<Transform>(children->get_Current());
                GameObject* gameObject = child->get_gameObject();
                if (gameObject == nullptr)
                    managed::RaiseNullReference();
                ParticleSystem* system = gameObject->GetComponent<ParticleSystem>();
                if (!Object::op_Implicit(system))
                    continue;
                if (f == nullptr)
                    managed::RaiseNullReference();
                if (f->Invoke(system))
                    return true;
                ForEachBelow(child, f);
            }
            return false;
        });
}

bool ParticleSystem::Internal_Play(ParticleSystem* self)
{
    return RADIR_INTERNAL_CALL(bool (*)(ParticleSystem*),
        "RadirEngine.ParticleSystem::Internal_Play(RadirEngine.ParticleSystem)")(self);
}

bool ParticleSystem::Internal_IsAlive(ParticleSystem* self)
{
    return RADIR_INTERNAL_CALL(
        bool (*)(ParticleSystem*), "RadirEngine.ParticleSystem::Internal_IsAlive(RadirEngine.ParticleSystem)")(self);
}

void ParticleSystem::INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count)
{
    RADIR_INTERNAL_CALL(void (*)(ParticleSystem*, int32_t),
        "RadirEngine.ParticleSystem::INTERNAL_CALL_Emit(RadirEngine.ParticleSystem,System.Int32)")(self, count);
}

void ParticleSystem::Internal_Emit(ParticleSystemEmitParams& emitParams, int32_t count)
{
    RADIR_INTERNAL_CALL(void (*)(ParticleSystem*, ParticleSystemEmitParams*, int32_t),
        "RadirEngine.ParticleSystem::Internal_Emit(RadirEngine.ParticleSystem/EmitParams&,System.Int32)")(
        this, &emitParams, count);
}

RADIR_MANAGED_CLASS(ParticleSystem, Component, "RadirEngine", "ParticleSystem")
{
    using Self = ParticleSystem;
    builder.Sealed();
    RADIR_STATIC_FIELD(s_PlayDelegate).Private();
    RADIR_STATIC_FIELD(s_IsAliveDelegate).Private();
    RADIR_METHOD(GetEmission);
    RADIR_METHOD(PlayAll);
    RADIR_METHOD(PlayTree);
    RADIR_METHOD_AS("IsAlive", static_cast<bool (Self::*)()>(&Self::IsAlive));
    RADIR_METHOD_AS("IsAlive", static_cast<bool (Self::*)(bool)>(&Self::IsAlive));
    RADIR_METHOD_AS("Emit", static_cast<void (Self::*)(int32_t)>(&Self::Emit));
    RADIR_METHOD_AS("Emit", static_cast<void (Self::*)(ParticleSystemEmitParams, int32_t)>(&Self::Emit));
    RADIR_METHOD(ForEachInTree).Private();
    RADIR_METHOD(ForEachBelow).Private();
    RADIR_METHOD(Internal_Play).Private();
    RADIR_METHOD(Internal_IsAlive).Private();
    RADIR_METHOD(INTERNAL_CALL_Emit).Private();
    RADIR_METHOD(Internal_Emit).Private();
}
} // namespace RadirEngine
