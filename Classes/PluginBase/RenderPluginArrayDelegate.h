#pragma once

#include "Classes/PluginBase/RenderPluginDelegate.h"

#include <vector>

// Passes every render and life-cycle call on to each member, in order, that answers it.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    RenderPluginArrayDelegate();
    void MainDisplayInited(RadirDisplaySurfaceBase* surface) override;

    // Not owned; members outlive the array delegate.
    std::vector<RenderPluginDelegate*> delegateArray;
};
