#include "Runtime/Player/RenderingPluginList.h"

RenderingPluginList GetRenderingPluginList()
{
    return {};
}

int GetNativePluginCount()
{
    return int(GetRenderingPluginList().size());
}

void InvokePluginRenderEvents(int eventID)
{
    for (const RenderingPlugin& plugin : GetRenderingPluginList())
    {
        if (plugin.renderEvent != nullptr)
            plugin.renderEvent(eventID);
    }
}
