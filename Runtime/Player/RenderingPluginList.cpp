/*
 * Keeps native plug-ins in one process-wide vector in registration order and passes render events
 * and audio effect queries on to them. Readers get a view of the vector, not a copy.
 */
#include "Runtime/Player/RenderingPluginList.h"

#include <vector>

namespace
{
std::vector<RenderingPlugin>& NativePlugins()
{
    // Built on first use, so registration works even from another source file's static
    // initialiser.
    static std::vector<RenderingPlugin> plugins;
    return plugins;
}
} // namespace

RenderingPluginList GetRenderingPluginList()
{
    // The view goes stale once a plug-in is added or removed.
    return NativePlugins();
}

int GetNativePluginCount()
{
    return int(GetRenderingPluginList().size());
}

void RegisterNativePlugin(const RenderingPlugin& plugin)
{
    // Duplicates are kept: a plug-in registered twice gets each event twice and needs two
    // removals.
    NativePlugins().push_back(plugin);
}

void UnregisterNativePlugin(const RenderingPlugin& plugin)
{
    std::vector<RenderingPlugin>& plugins = NativePlugins();
    for (auto it = plugins.begin(); it != plugins.end(); ++it)
    {
        if (it->deviceEvent == plugin.deviceEvent && it->renderEvent == plugin.renderEvent
            && it->getAudioEffectDefinitions == plugin.getAudioEffectDefinitions)
        {
            // Later plug-ins move down one index. The loop must end here because erase invalidates
            // its iterator.
            plugins.erase(it);
            return;
        }
    }
}

int GetNativePluginAudioEffectDefinitions(int index, AudioEffectDefinition*** definitions)
{
    *definitions = nullptr;
    const RenderingPluginList plugins = GetRenderingPluginList();
    if (index < 0 || index >= int(plugins.size()) || plugins[size_t(index)].getAudioEffectDefinitions == nullptr)
        return 0;
    return plugins[size_t(index)].getAudioEffectDefinitions(definitions);
}

void InvokePluginRenderEvents(int eventID)
{
    // A render-event function must not register or unregister plug-ins, as that can move the
    // entries being walked.
    for (const RenderingPlugin& plugin : GetRenderingPluginList())
    {
        if (plugin.renderEvent != nullptr)
            plugin.renderEvent(eventID);
    }
}
