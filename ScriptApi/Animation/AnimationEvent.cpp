#include "ScriptApi/Animation/AnimationEvent.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Logging/ScriptLog.h"

namespace RadirEngine
{
void AnimationEvent::Construct()
{
    m_Time = 0.0f;
    m_FunctionName = managed::String::Empty();
    m_StringParameter = managed::String::Empty();
    m_ObjectReferenceParameter = nullptr;
    m_FloatParameter = 0.0f;
    m_IntParameter = 0;
    m_MessageOptions = 0;
    m_Source = kNotFired;
    m_StateSender = nullptr;
}

AnimationState* AnimationEvent::get_animationState()
{
    if (m_Source != kFiredByAnimation)
        ScriptLog::Error(managed::String::NewFromUTF8(kNoAnimationStateMessage));
    return m_StateSender;
}

AnimatorStateInfo AnimationEvent::get_animatorStateInfo()
{
    if (m_Source != kFiredByAnimator)
        ScriptLog::Error(managed::String::NewFromUTF8(kNoAnimatorStateInfoMessage));
    return m_AnimatorStateInfo;
}

AnimatorClipInfo AnimationEvent::get_animatorClipInfo()
{
    if (m_Source != kFiredByAnimator)
        ScriptLog::Error(managed::String::NewFromUTF8(kNoAnimatorClipInfoMessage));
    return m_AnimatorClipInfo;
}

RADIR_MANAGED_CLASS(AnimationEvent, managed::Object, "RadirEngine", "AnimationEvent")
{
    builder.Sealed();
    builder.SequentialLayout();
    RADIR_FIELD(m_Time).Internal();
    RADIR_FIELD(m_FunctionName).Internal();
    RADIR_FIELD(m_StringParameter).Internal();
    RADIR_FIELD(m_ObjectReferenceParameter).Internal();
    RADIR_FIELD(m_FloatParameter).Internal();
    RADIR_FIELD(m_IntParameter).Internal();
    RADIR_FIELD(m_MessageOptions).Internal();
    RADIR_FIELD(m_Source).Internal();
    RADIR_FIELD(m_StateSender).Internal();
    RADIR_FIELD(m_AnimatorStateInfo).Internal();
    RADIR_FIELD(m_AnimatorClipInfo).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_time);
    RADIR_METHOD(set_time);
    RADIR_METHOD(get_functionName);
    RADIR_METHOD(set_functionName);
    RADIR_METHOD(get_stringParameter);
    RADIR_METHOD(set_stringParameter);
    RADIR_METHOD(get_stringData).Obsolete<&AnimationEvent::kStringDataObsolete>();
    RADIR_METHOD(set_stringData).Obsolete<&AnimationEvent::kStringDataObsolete>();
    RADIR_METHOD(get_objectReferenceParameter);
    RADIR_METHOD(set_objectReferenceParameter);
    RADIR_METHOD(get_floatParameter);
    RADIR_METHOD(set_floatParameter);
    RADIR_METHOD(get_intParameter);
    RADIR_METHOD(set_intParameter);
    RADIR_METHOD(get_messageOptions);
    RADIR_METHOD(set_messageOptions);
    RADIR_METHOD(get_firedByAnimationComponent);
    RADIR_METHOD(get_firedByAnimator);
    RADIR_METHOD(get_animationState);
    RADIR_METHOD(get_animatorStateInfo);
    RADIR_METHOD(get_animatorClipInfo);
}
} // namespace RadirEngine
