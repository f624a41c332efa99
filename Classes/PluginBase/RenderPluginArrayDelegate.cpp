/*
 * Presents several render plug-ins as one delegate. The constructor fills the array's own
 * callbacks with closures that walk delegateArray, and MainDisplayInited subscribes the array
 * before it tells the members.
 */
#include "Classes/PluginBase/RenderPluginArrayDelegate.h"

namespace
{
// The array's forwarding of one life-cycle method to the members that answer it.
ListenerMethod ForwardLifeCycleMethod(const std::vector<RenderPluginDelegate*>& members, ListenerMethod LifeCycleListener::*method)
{
    // The list is captured by reference and read at delivery, so members added after construction
    // are reached too. The closure is stored in the same non-copyable object as the list, which
    // keeps the reference valid. Entries must not be null.
    return [&members, method](const Notification& notification)
    {
        for (RenderPluginDelegate* member : members)
            if (member->*method)
                (member->*method)(notification);
    };
}
} // namespace

RenderPluginArrayDelegate::RenderPluginArrayDelegate()
{
    onBeforeMainDisplaySurfaceRecreate = [this](const RenderingSurfaceParams& params)
    {
        for (RenderPluginDelegate* member : delegateArray)
            if (member->onBeforeMainDisplaySurfaceRecreate)
                member->onBeforeMainDisplaySurfaceRecreate(params);
    };
    onAfterMainDisplaySurfaceRecreate = [this]
    {
        for (RenderPluginDelegate* member : delegateArray)
            if (member->onAfterMainDisplaySurfaceRecreate)
                member->onAfterMainDisplaySurfaceRecreate();
    };
    onFrameResolved = [this]
    {
        for (RenderPluginDelegate* member : delegateArray)
            if (member->onFrameResolved)
                member->onFrameResolved();
    };
    // Filled in the constructor because registration skips empty members; MainDisplayInited would
    // otherwise subscribe nothing for them.
    didBecomeActive = ForwardLifeCycleMethod(delegateArray, &LifeCycleListener::didBecomeActive);
    willResignActive = ForwardLifeCycleMethod(delegateArray, &LifeCycleListener::willResignActive);
    didEnterBackground = ForwardLifeCycleMethod(delegateArray, &LifeCycleListener::didEnterBackground);
    willEnterForeground = ForwardLifeCycleMethod(delegateArray, &LifeCycleListener::willEnterForeground);
    willTerminate = ForwardLifeCycleMethod(delegateArray, &LifeCycleListener::willTerminate);
}

void RenderPluginArrayDelegate::MainDisplayInited(RadirDisplaySurfaceBase* surface)
{
    RenderPluginDelegate::MainDisplayInited(surface);
    for (RenderPluginDelegate* member : delegateArray)
        member->MainDisplayInited(surface);
}
