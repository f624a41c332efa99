/*
 * Lets scripts read a clip's length through an internal call, and passes sample and position
 * requests on to the callbacks a clip holds. A callback object pairs a native function with the
 * target that the function receives as its first argument. Both forwarding members do nothing
 * while their callback is null.
 */
#include "ScriptApi/Audio/AudioClip.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
float AudioClip::get_length()
{
    return RADIR_INTERNAL_CALL(float (*)(AudioClip*), "RadirEngine.AudioClip::get_length()")(this);
}

void AudioClip::InvokePCMReaderCallback_Internal(managed::ArrayOf<float>* data)
{
    // Without a reader the array stays as the caller passed it; nothing here fills or clears it.
    if (m_PCMReaderCallback != nullptr)
        m_PCMReaderCallback->Invoke(data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    if (m_PCMSetPositionCallback != nullptr)
        m_PCMSetPositionCallback->Invoke(position);
}

RADIR_MANAGED_CLASS(PCMReaderCallback, managed::Object, "RadirEngine", "PCMReaderCallback")
{
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_METHOD(Invoke);
}

RADIR_MANAGED_CLASS(PCMSetPositionCallback, managed::Object, "RadirEngine", "PCMSetPositionCallback")
{
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_METHOD(Invoke);
}

RADIR_MANAGED_CLASS(AudioClip, Object, "RadirEngine", "AudioClip")
{
    builder.Sealed();
    RADIR_FIELD(m_PCMReaderCallback).Private();
    RADIR_FIELD(m_PCMSetPositionCallback).Private();
    RADIR_METHOD(get_length);
    RADIR_METHOD(InvokePCMReaderCallback_Internal).Private();
    RADIR_METHOD(InvokePCMSetPositionCallback_Internal).Private();
}
} // namespace RadirEngine
