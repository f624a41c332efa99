#include "Runtime/Animator/ScriptBindings/AnimatorBindingCalls.h"

#include "Platform/ScriptingRuntime/String.h"
#include "Runtime/AnimationClips/ScriptBindings/AnimationBindingCalls.h"
#include "Runtime/Animator/Component/Animator.h"
#include "Runtime/Animator/Component/AnimatorParameterReports.h"
#include "Runtime/Animator/Controller/RuntimeAnimatorController.h"
#include "Runtime/Animator/Playables/AnimatorControllerPlayable.h"
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingBindings.h"

namespace
{
Animator& AnimatorSelf(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNative<Animator>(self);
}

// A script name as the UTF-8 bytes the hash and the messages use; null stays null. Names that
// fit stay on the stack, so a parameter call by name does not allocate.
class ParameterName
{
public:
    explicit ParameterName(ScriptingStringPtr name)
    {
        if (name == nullptr)
            return;
        const size_t units = size_t(name->GetLength());
        char* out = m_Inline;
        if (units * 3 + 1 > sizeof(m_Inline))
        {
            m_Heap.resize(units * 3 + 1);
            out = m_Heap.data();
        }
        size_t written = 0;
        ConvertUTF16ToUTF8(reinterpret_cast<const uint16_t*>(name->GetChars()), units, out, written);
        out[written] = '\0';
        m_Text = out;
    }
    ParameterName(const ParameterName&) = delete;
    ParameterName& operator=(const ParameterName&) = delete;

    const char* Get() const { return m_Text; }
    int32_t Hash() const { return Animator::StringToHash(m_Text); }

private:
    char m_Inline[96];
    CoreString m_Heap;
    const char* m_Text = nullptr;
};

// A failed call's report; `this` is resolved again first, as the call may have destroyed it.
void ReportByName(uint32_t code, ScriptingObjectPtr self, const ParameterName& name)
{
    if (code == kParameterDone)
        return;
    ReportParameterError(code, name.Get() != nullptr ? name.Get() : "", &AnimatorSelf(self));
}

void ReportById(uint32_t code, ScriptingObjectPtr self, int32_t id)
{
    if (code == kParameterDone)
        return;
    ReportParameterHashError(code, id, &AnimatorSelf(self));
}

void AnimatorSetLayerWeight(ScriptingObjectPtr self, int32_t layer, float weight)
{
    AnimatorSelf(self).SetLayerWeight(layer, weight);
}

// The script passes (state, layer, time); the Animator takes the layer first.
void AnimatorPlay(ScriptingObjectPtr self, int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    AnimatorSelf(self).Play(layer, stateNameHash, normalizedTime);
}

ScriptingObjectPtr AnimatorGetRuntimeAnimatorController(ScriptingObjectPtr self)
{
    RuntimeAnimatorController* controller = AnimatorSelf(self).GetRuntimeAnimatorController();
    return controller != nullptr ? GetManagedWrapper(controller) : nullptr;
}

int32_t AnimatorStringToHash(ScriptingStringPtr name)
{
    return ParameterName(name).Hash();
}

void AnimatorSetFloatString(ScriptingObjectPtr self, ScriptingStringPtr name, float value)
{
    Animator& animator = AnimatorSelf(self);
    const ParameterName text(name);
    ReportByName(animator.SetFloat(text.Hash(), value), self, text);
}

void AnimatorSetFloatID(ScriptingObjectPtr self, int32_t id, float value)
{
    ReportById(AnimatorSelf(self).SetFloat(id, value), self, id);
}

void AnimatorSetBoolString(ScriptingObjectPtr self, ScriptingStringPtr name, bool value)
{
    Animator& animator = AnimatorSelf(self);
    const ParameterName text(name);
    ReportByName(animator.SetBool(text.Hash(), value), self, text);
}

void AnimatorSetBoolID(ScriptingObjectPtr self, int32_t id, bool value)
{
    ReportById(AnimatorSelf(self).SetBool(id, value), self, id);
}

bool AnimatorGetBoolID(ScriptingObjectPtr self, int32_t id)
{
    bool value = false;
    ReportById(AnimatorSelf(self).GetBool(id, value), self, id);
    return value;
}

void AnimatorSetTriggerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator& animator = AnimatorSelf(self);
    const ParameterName text(name);
    ReportByName(animator.SetTrigger(text.Hash()), self, text);
}

void AnimatorSetTriggerID(ScriptingObjectPtr self, int32_t id)
{
    ReportById(AnimatorSelf(self).SetTrigger(id), self, id);
}

void AnimatorResetTriggerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator& animator = AnimatorSelf(self);
    const ParameterName text(name);
    ReportByName(animator.ResetTrigger(text.Hash()), self, text);
}

void AnimatorUpdate(ScriptingObjectPtr self, float deltaTime)
{
    AnimatorSelf(self).Update(deltaTime);
}

void AnimatorRebind(ScriptingObjectPtr self)
{
    AnimatorSelf(self).Rebind();
}

void RegisterAnimatorBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Animator::SetLayerWeight", AnimatorSetLayerWeight),
        RADIR_ENGINE_CALL("Animator::Play", AnimatorPlay),
        RADIR_ENGINE_CALL("Animator::get_runtimeAnimatorController", AnimatorGetRuntimeAnimatorController),
        RADIR_ENGINE_CALL("Animator::StringToHash", AnimatorStringToHash),
        RADIR_ENGINE_CALL("Animator::SetFloatString", AnimatorSetFloatString),
        RADIR_ENGINE_CALL("Animator::SetFloatID", AnimatorSetFloatID),
        RADIR_ENGINE_CALL("Animator::SetBoolString", AnimatorSetBoolString),
        RADIR_ENGINE_CALL("Animator::SetBoolID", AnimatorSetBoolID),
        RADIR_ENGINE_CALL("Animator::GetBoolID", AnimatorGetBoolID),
        RADIR_ENGINE_CALL("Animator::SetTriggerString", AnimatorSetTriggerString),
        RADIR_ENGINE_CALL("Animator::SetTriggerID", AnimatorSetTriggerID),
        RADIR_ENGINE_CALL("Animator::ResetTriggerString", AnimatorResetTriggerString),
        RADIR_ENGINE_CALL("Animator::Update", AnimatorUpdate),
        RADIR_ENGINE_CALL("Animator::Rebind", AnimatorRebind),
    };
    static_assert(sizeof(calls) / sizeof(calls[0]) == 14);
    ScriptingAddInternalCalls(calls);
    RegisterAnimationComponentBindingCalls();
}
} // namespace

void AddAnimationBindingCalls()
{
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    AddEngineInternalCallRegistration(&RegisterAnimatorBindingCalls);
}
