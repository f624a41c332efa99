/*
 * Supplies the bodies of the test scripts and describes them to the scripting runtime. The filters
 * rewrite the sample block in place, and the registration blocks name the methods that can be
 * found on each class. The image definition at the end gathers the classes for the test
 * environment to register.
 */
#include "Runtime/Audio/Tests/AudioTestScripts.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Exception.h"

namespace AudioTests
{
void DoublingFilter::OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t channels)
{
    // The length counts the samples of all channels together, so the loop needs no channel count.
    for (size_t i = 0; i < size_t(data->length); ++i)
        (*data)[i] *= 2.0f;
    s_Channels = channels;
    ++s_Calls;
}

void ConstantFilter::OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t)
{
    for (size_t i = 0; i < size_t(data->length); ++i)
        (*data)[i] = 0.125f;
}

void ThrowingFilter::OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t)
{
    for (size_t i = 0; i < size_t(data->length); ++i)
        (*data)[i] *= 2.0f;
    // Thrown only after the block has been changed, so a test can tell whether the doubled samples
    // are kept.
    managed::RaiseArgument("filter failed");
}

void DisableWatchingFilter::OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t)
{
    for (size_t i = 0; i < size_t(data->length); ++i)
        (*data)[i] *= 2.0f;
}

void DisableWatchingFilter::OnDisable()
{
    // The hook is null unless a test sets it.
    if (s_OnDisable != nullptr)
        s_OnDisable(this);
}

RADIR_MANAGED_CLASS(DoublingFilter, RadirEngine::MonoBehaviour, "", "DoublingFilter")
{
    RADIR_METHOD(OnAudioFilterRead);
}
RADIR_MANAGED_CLASS(ConstantFilter, RadirEngine::MonoBehaviour, "", "ConstantFilter")
{
    RADIR_METHOD(OnAudioFilterRead);
}
RADIR_MANAGED_CLASS(ThrowingFilter, RadirEngine::MonoBehaviour, "", "ThrowingFilter")
{
    RADIR_METHOD(OnAudioFilterRead);
}
RADIR_MANAGED_CLASS(DisableWatchingFilter, RadirEngine::MonoBehaviour, "", "DisableWatchingFilter")
{
    RADIR_METHOD(OnAudioFilterRead);
    RADIR_METHOD(OnDisable);
}
// Only Update is registered, so a lookup of OnAudioFilterRead finds nothing on this class.
RADIR_MANAGED_CLASS(QuietScript, RadirEngine::MonoBehaviour, "", "QuietScript")
{
    RADIR_METHOD(Update);
}

const managed::ImageDefinition kAudioTestImage = managed::MakeImageDefinition<DoublingFilter, ConstantFilter,
    ThrowingFilter, DisableWatchingFilter, QuietScript>("AudioTestScripts.dll");
} // namespace AudioTests
