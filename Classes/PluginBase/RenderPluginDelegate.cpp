/*
 * Ties a delegate's subscriptions to its lifetime: made when the display is ready, removed on
 * destruction.
 */
#include "Classes/PluginBase/RenderPluginDelegate.h"

RenderPluginDelegate::~RenderPluginDelegate()
{
    RemoveListenerSubscriptions(this, nullptr);
}

void RenderPluginDelegate::MainDisplayInited(RadirDisplaySurfaceBase* surface)
{
    m_MainDisplaySurface = surface;
    RegisterLifeCycleListener(this);
}
