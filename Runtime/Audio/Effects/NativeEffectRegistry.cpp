/*
 * Keeps the audio manager's effect list in step with what the native plug-ins offer, by mark and
 * sweep. A refresh clears every mark, sets it again for each name a plug-in still offers, creates
 * effects for new names, and destroys what stayed unmarked. The spatializer query refreshes first
 * and then filters the result.
 */
#include "Runtime/Audio/Effects/NativeEffectRegistry.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Effects/NativeEffect.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Player/RenderingPluginList.h"

#include <cstring>
#include <new>

namespace
{
// The comparison stops at the size of the name array, so it does not run past a name that fills
// it.
NativeEffect* FindNativeEffect(dynamic_array<NativeEffect*>& effects, const char* name)
{
    for (NativeEffect* effect : effects)
    {
        if (std::strncmp(effect->GetName(), name, sizeof(AudioEffectDefinition::name)) == 0)
            return effect;
    }
    return nullptr;
}
} // namespace

// Undoes the placement new in RefreshNativeEffects: the destructor is called by hand, then the
// memory goes back under the same label.
void DestroyNativeEffect(NativeEffect* effect)
{
    if (effect == nullptr)
        return;
    effect->~NativeEffect();
    FreeLabeled(effect, kMemAudio);
}

NativeEffect** RefreshNativeEffects(int& count)
{
    count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    // Leaves the list and its marks as they are while audio is disabled.
    if (manager == nullptr || manager->IsAudioDisabled())
        return nullptr;
    dynamic_array<NativeEffect*>& effects = manager->GetNativeEffectList();
    for (NativeEffect* effect : effects)
        effect->registered = false;

    const int plugins = GetNativePluginCount();
    for (int plugin = 0; plugin < plugins; ++plugin)
    {
        AudioEffectDefinition** definitions = nullptr;
        const int offered = GetNativePluginAudioEffectDefinitions(plugin, &definitions);
        for (int i = 0; i < offered && definitions != nullptr; ++i)
        {
            // One byte longer than the source array and zeroed, so a name that fills the array
            // still ends in a terminator.
            char name[sizeof(AudioEffectDefinition::name) + 1] = {};
            std::memcpy(name, definitions[i]->name, sizeof(AudioEffectDefinition::name));
            // The name alone decides. A known effect keeps the definition it was built from, and
            // when two plug-ins offer the same name the first one wins.
            if (NativeEffect* known = FindNativeEffect(effects, name))
            {
                known->registered = true;
                continue;
            }
            void* memory = MallocLabeled(sizeof(NativeEffect), alignof(NativeEffect), kMemAudio, 0, __FILE__, __LINE__);
            NativeEffect* made = new (memory) NativeEffect(*definitions[i], true);
            made->registered = true;
            effects.push_back(made);
        }
    }

    for (size_t i = 0; i < effects.size();)
    {
        if (effects[i]->registered)
        {
            ++i;
            continue;
        }
        // The last entry fills the hole and `i` stays, so that entry is checked next: with A
        // unmarked, A B C becomes C B and C is looked at in place 0.
        DestroyNativeEffect(effects[i]);
        effects[i] = effects.back();
        effects.pop_back();
    }
    count = static_cast<int>(effects.size());
    // Points into the list's own storage, so it holds only until the list changes, for instance at
    // the next refresh.
    return count != 0 ? effects.data() : nullptr;
}

void GetSpatializerEffects(dynamic_array<NativeEffect*>& spatializers)
{
    int count = 0;
    NativeEffect** effects = RefreshNativeEffects(count);
    for (int i = 0; i < count; ++i)
    {
        if (effects[i]->IsSpatializer())
            spatializers.push_back(effects[i]);
    }
}
