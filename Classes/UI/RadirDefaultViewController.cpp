/*
 * Builds the orientation mask from the host's settings on each query; use without autorotation is
 * reported, but the mask is still computed.
 */
#include "Classes/UI/RadirDefaultViewController.h"

#include "Classes/HostState.h"
#include "Runtime/Platform/iOS/HostApi.h"

int RadirDefaultViewController::SupportedInterfaceOrientations() const
{
    if (!HostApiIsAutorotating())
        ReportHostAssertion("RadirDefaultViewController should be used only if radir is set to autorotate");
    int mask = 0;
    // With orientations 1 and 3 enabled the mask is 2 | 8 = 10; bit 0 stays clear.
    for (int orientation = 1; orientation <= 4; ++orientation)
        if (HostApiIsOrientationEnabled(orientation))
            mask |= 1 << orientation;
    return mask;
}
