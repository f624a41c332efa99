/*
 * Ties a controller to one orientation: construction sets it as the interface orientation, and
 * each appearance reports it to the app controller, if there is one.
 */
#include "Classes/UI/RadirOrientationLockedViewController.h"

#include "Classes/RadirAppController.h"

RadirOrientationLockedViewController::RadirOrientationLockedViewController(int orientation)
    : m_Orientation(orientation)
{
    SetInterfaceOrientation(orientation);
}

void RadirOrientationLockedViewController::ViewWillAppear(bool animated)
{
    // The base call posts the appearance notification, so listeners hear of it before the app
    // orientation is updated.
    RadirViewControllerBase::ViewWillAppear(animated);
    if (RadirAppController* controller = GetAppController())
        controller->UpdateAppOrientation(m_Orientation);
}
