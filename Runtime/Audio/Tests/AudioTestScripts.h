#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <atomic>
#include <cstdint>

// Script classes of the audio tests, in their own image "AudioTestScripts.dll".
namespace AudioTests
{
// Doubles every sample it is handed; counts its calls and notes the channel count it got.
struct DoublingFilter : RadirEngine::MonoBehaviour
{
    void OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t channels);

    static inline std::atomic<int> s_Calls {0};
    static inline std::atomic<int> s_Channels {0};
};
RADIR_MANAGED_TYPE(DoublingFilter);

// Writes 0.125 into every sample: a generator when a source plays it without a clip.
struct ConstantFilter : RadirEngine::MonoBehaviour
{
    void OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t channels);
};
RADIR_MANAGED_TYPE(ConstantFilter);

// Doubles the block, then throws.
struct ThrowingFilter : RadirEngine::MonoBehaviour
{
    void OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t channels);
};
RADIR_MANAGED_TYPE(ThrowingFilter);

// Doubles every sample; its OnDisable hands itself to the test's hook.
struct DisableWatchingFilter : RadirEngine::MonoBehaviour
{
    void OnAudioFilterRead(managed::ArrayOf<float>* data, int32_t channels);
    void OnDisable();

    static inline void (*s_OnDisable)(DisableWatchingFilter* self) = nullptr;
};
RADIR_MANAGED_TYPE(DisableWatchingFilter);

// A script without the filter method.
struct QuietScript : RadirEngine::MonoBehaviour
{
    void Update() { }
};
RADIR_MANAGED_TYPE(QuietScript);

extern const managed::ImageDefinition kAudioTestImage;
} // namespace AudioTests
