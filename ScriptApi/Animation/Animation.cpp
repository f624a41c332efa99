#include "ScriptApi/Animation/Animation.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace RadirEngine
{
bool Animation::PlayDefaultAnimation(PlayMode mode)
{
    return RADIR_INTERNAL_CALL(bool (*)(Animation*, PlayMode),
        "RadirEngine.Animation::PlayDefaultAnimation(RadirEngine.PlayMode)")(this, mode);
}

AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    return RADIR_INTERNAL_CALL(AnimationState * (*)(Animation*, int32_t),
        "RadirEngine.Animation::GetStateAtIndex(System.Int32)")(this, index);
}

int32_t Animation::GetStateCount()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Animation*), "RadirEngine.Animation::GetStateCount()")(this);
}

AnimationStateEnumerator* Animation::GetEnumerator()
{
    auto* enumerator = managed::New<AnimationStateEnumerator>();
    enumerator->Construct(this);
    return enumerator;
}

void AnimationStateEnumerator::Construct(Animation* outer)
{
    m_Outer = outer;
    m_CurrentIndex = -1;
}

AnimationState* AnimationStateEnumerator::get_Current()
{
    if (m_Outer == nullptr)
        managed::RaiseNullReference();
    return m_Outer->GetStateAtIndex(m_CurrentIndex);
}

bool AnimationStateEnumerator::MoveNext()
{
    if (m_Outer == nullptr)
        managed::RaiseNullReference();
    const int32_t count = m_Outer->GetStateCount();
    ++m_CurrentIndex;
    return m_CurrentIndex < count;
}

RADIR_MANAGED_ENUM(PlayMode, "RadirEngine", "PlayMode")

RADIR_MANAGED_CLASS(Animation, Behaviour, "RadirEngine", "Animation")
{
    builder.Sealed();
    RADIR_METHOD_AS("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
    RADIR_METHOD_AS("Play", static_cast<bool (Animation::*)(PlayMode)>(&Animation::Play));
    RADIR_METHOD(PlayDefaultAnimation).Private();
    RADIR_METHOD(GetStateAtIndex);
    RADIR_METHOD(GetStateCount);
    RADIR_METHOD(GetEnumerator);
}

RADIR_MANAGED_CLASS(AnimationStateEnumerator, managed::Object, "", "Enumerator")
{
    builder.NestedIn<Animation>();
    builder.Sealed();
    RADIR_FIELD(m_Outer).Private();
    RADIR_FIELD(m_CurrentIndex).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(Reset);
}
} // namespace RadirEngine
