#pragma once

#include "Classes/PluginBase/LifeCycleListener.h"
#include "Classes/RenderingSurfaceParams.h"

#include <functional>
#include <vector>

struct RadirDisplaySurfaceBase;

// A render plug-in's view of the main display: told when the display is ready, around every
// rebuild of its surface and after each frame's multisample resolve; an unset member is a method
// the plug-in does not answer. Once told of the display it hears the life-cycle methods it
// answers. The subscriptions end with the delegate.
class RenderPluginDelegate : public LifeCycleListener
{
public:
    RenderPluginDelegate() = default;
    RenderPluginDelegate(const RenderPluginDelegate&) = delete;
    RenderPluginDelegate& operator=(const RenderPluginDelegate&) = delete;
    virtual ~RenderPluginDelegate();

    // Remembers the surface, then registers the delegate for the life-cycle methods it answers.
    virtual void MainDisplayInited(RadirDisplaySurfaceBase* surface);
    RadirDisplaySurfaceBase* MainDisplaySurface() const { return m_MainDisplaySurface; }

    std::function<void(const RenderingSurfaceParams&)> onBeforeMainDisplaySurfaceRecreate;
    std::function<void()> onAfterMainDisplaySurfaceRecreate;
    std::function<void()> onFrameResolved;

private:
    RadirDisplaySurfaceBase* m_MainDisplaySurface = nullptr;
};
