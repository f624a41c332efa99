#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Animation/AnimatorClipInfo.h"
#include "ScriptApi/Animation/AnimatorStateInfo.h"
#include "ScriptApi/Core/Object.h"

#include <cstdint>

namespace RadirEngine
{
// A function call a clip asks for at a time; the engine fills one and hands it to the script
// method it names.
struct AnimationEvent : managed::Object
{
    // Who fired the event.
    static constexpr int32_t kNotFired = 0;
    static constexpr int32_t kFiredByAnimation = 1;
    static constexpr int32_t kFiredByAnimator = 2;

    static constexpr const char* kStringDataObsolete = "Use stringParameter instead";
    static constexpr const char* kNoAnimationStateMessage
        = "AnimationEvent was not fired by an Animation component: it has no animation state.";
    static constexpr const char* kNoAnimatorStateInfoMessage
        = "AnimationEvent was not fired by an Animator: it has no animator state info.";
    static constexpr const char* kNoAnimatorClipInfoMessage
        = "AnimationEvent was not fired by an Animator: it has no animator clip info.";

    float m_Time;
    managed::String* m_FunctionName;
    managed::String* m_StringParameter;
    Object* m_ObjectReferenceParameter;
    float m_FloatParameter;
    int32_t m_IntParameter;
    int32_t m_MessageOptions;
    int32_t m_Source;
    AnimationState* m_StateSender;
    AnimatorStateInfo m_AnimatorStateInfo;
    AnimatorClipInfo m_AnimatorClipInfo;

    void Construct();

    float get_time() { return m_Time; }
    void set_time(float value) { m_Time = value; }
    managed::String* get_functionName() { return m_FunctionName; }
    void set_functionName(managed::String* value) { m_FunctionName = value; }
    managed::String* get_stringParameter() { return m_StringParameter; }
    void set_stringParameter(managed::String* value) { m_StringParameter = value; }
    managed::String* get_stringData() { return m_StringParameter; }
    void set_stringData(managed::String* value) { m_StringParameter = value; }
    Object* get_objectReferenceParameter() { return m_ObjectReferenceParameter; }
    void set_objectReferenceParameter(Object* value) { m_ObjectReferenceParameter = value; }
    float get_floatParameter() { return m_FloatParameter; }
    void set_floatParameter(float value) { m_FloatParameter = value; }
    int32_t get_intParameter() { return m_IntParameter; }
    void set_intParameter(int32_t value) { m_IntParameter = value; }
    int32_t get_messageOptions() { return m_MessageOptions; }
    void set_messageOptions(int32_t value) { m_MessageOptions = value; }
    bool get_firedByAnimationComponent() { return m_Source == kFiredByAnimation; }
    bool get_firedByAnimator() { return m_Source == kFiredByAnimator; }

    // Each logs an error when the event came from elsewhere, then returns what is stored.
    AnimationState* get_animationState();
    AnimatorStateInfo get_animatorStateInfo();
    AnimatorClipInfo get_animatorClipInfo();
};
RADIR_MANAGED_TYPE(AnimationEvent);
} // namespace RadirEngine
