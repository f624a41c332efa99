/*
 * Forwards view-controller events to the host and answers the status-bar questions from the
 * information list. Appearance and layout events go to the platform's handler first and are then
 * posted as notifications. A rotation is treated as a pair of steps: the first sets up animations,
 * keyboard and app controller, the second lays out the view and undoes that setup. Before system 8
 * the steps are two separate callbacks; from system 8 on, both hang on one size transition. The
 * status-bar answers are shared by all controllers in the process.
 */
#include "Classes/UI/RadirViewControllerBase.h"

#include "Classes/HostState.h"
#include "Classes/PluginBase/RadirViewControllerListener.h"
#include "Classes/RadirAppController.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/BundleInfo.h"
#include "Platform/AppKit/UI/View.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostApiViews.h"

#include <optional>

namespace
{
// Empty means not read yet, which is distinct from a stored false or 0.
std::optional<bool> gStatusBarHidden;
std::optional<int> gStatusBarStyle;
} // namespace

void ResetStatusBarCache()
{
    // The next query after this reads the information list again; without it, a changed list would
    // go unnoticed.
    gStatusBarHidden.reset();
    gStatusBarStyle.reset();
}

void PostViewControllerNotification(const char* name)
{
    const RadirAppController* controller = GetAppController();
    // The object is the root controller even when another controller posts, so a listener cannot
    // tell from it which one appeared. Without an app controller the notification still goes out,
    // with a null object.
    PostNotification(name, controller != nullptr ? controller->RootViewController() : nullptr, {});
}

bool RadirViewControllerBase::PrefersStatusBarHidden() const
{
    if (!gStatusBarHidden)
    {
        const std::optional<std::string> value = GetBundleInfoString("UIStatusBarHidden");
        // A missing key hides the bar, whereas a key that is present is read as a boolean and can
        // show it.
        gStatusBarHidden = value ? BundleInfoTextAsBool(*value) : true;
    }
    return *gStatusBarHidden;
}

int RadirViewControllerBase::PreferredStatusBarStyle() const
{
    if (!gStatusBarStyle)
    {
        const std::string value = GetBundleInfoString("UIStatusBarStyle").value_or(std::string());
        // A missing key matches neither name and gives 0.
        gStatusBarStyle = value == "UIStatusBarStyleBlackOpaque" || value == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
    }
    return *gStatusBarStyle;
}

void RadirViewControllerBase::ViewWillAppear(bool animated)
{
    // The platform's handler runs first, so listeners are told after it has done its part; the
    // four methods below keep the same order.
    ViewController::ViewWillAppear(animated);
    PostViewControllerNotification(kRadirViewWillAppear);
}

void RadirViewControllerBase::ViewDidAppear(bool animated)
{
    ViewController::ViewDidAppear(animated);
    PostViewControllerNotification(kRadirViewDidAppear);
}

void RadirViewControllerBase::ViewWillDisappear(bool animated)
{
    ViewController::ViewWillDisappear(animated);
    PostViewControllerNotification(kRadirViewWillDisappear);
}

void RadirViewControllerBase::ViewDidDisappear(bool animated)
{
    ViewController::ViewDidDisappear(animated);
    PostViewControllerNotification(kRadirViewDidDisappear);
}

void RadirViewControllerBase::ViewDidLayoutSubviews()
{
    ViewController::ViewDidLayoutSubviews();
    PostViewControllerNotification(kRadirViewDidLayoutSubviews);
}

// The rotation handling below is the host's only before system 8 (will and did rotate) or from
// system 8 on (size transitions); the other path keeps the platform's behaviour.
void RadirViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    if (!GetHostState().iOS8OrNewer)
    {
        // Platform animations stay on during the turn only if the system's own autorotation is in
        // use. DidRotateFromInterfaceOrientation turns them back on whatever was chosen here.
        SetViewAnimationsEnabled(HostApiUseOSAutorotation());
        if (RadirAppController* controller = GetAppController())
            controller->InterfaceWillChangeOrientationTo(orientation);
        // Paired with FinishReorientation in the did-rotate handler; a path that does one must
        // also do the other.
        KeyboardDelegate::StartReorientation();
        PostViewControllerNotification(kRadirInterfaceWillChangeOrientation);
    }
    // Outside the version test, so the platform is told on each system version.
    ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void RadirViewControllerBase::DidRotateFromInterfaceOrientation(int orientation)
{
    if (!GetHostState().iOS8OrNewer)
    {
        // Layout is forced before the app controller hears of the change, so that it finds the
        // view at its new size. For the main view this is also what marks the surface as stale.
        if (GetView() != nullptr)
            GetView()->LayoutSubviews();
        if (RadirAppController* controller = GetAppController())
            controller->InterfaceDidChangeOrientationFrom(orientation);
        KeyboardDelegate::FinishReorientation();
        SetViewAnimationsEnabled(true);
        PostViewControllerNotification(kRadirInterfaceDidChangeOrientation);
    }
    ViewController::DidRotateFromInterfaceOrientation(orientation);
}

void RadirViewControllerBase::ViewWillTransitionToSize(double width, double height, TransitionCoordinator& coordinator)
{
    if (GetHostState().iOS8OrNewer)
    {
        // Read before the platform handles the transition, since it serves both as the start of
        // the turn and as the old orientation reported at its end.
        const int current = ClampOrientation(InterfaceOrientation());
        // The transition carries a rotation, not an orientation, so the target is worked out by
        // applying that rotation to the current code.
        const int target = OrientationAfterTransform(current, coordinator.TargetTransform());
        // A turn to an orientation this controller does not support is the system's to refuse.
        if ((SupportedInterfaceOrientations() & (1 << target)) != 0)
        {
            SetViewAnimationsEnabled(HostApiUseOSAutorotation());
            KeyboardDelegate::StartReorientation();
            if (RadirAppController* controller = GetAppController())
                controller->InterfaceWillChangeOrientationTo(target);
            // The closing step is handed to the coordinator and uses this controller, which
            // therefore has to live until it has run. The old orientation is captured by value
            // because the controller's own may have changed by then.
            coordinator.AnimateAlongsideTransition(
                [this, current]
                {
                    // Same order as the did-rotate handler: layout, app controller, keyboard, then
                    // animations back on.
                    if (GetView() != nullptr)
                        GetView()->LayoutSubviews();
                    if (RadirAppController* controller = GetAppController())
                        controller->InterfaceDidChangeOrientationFrom(current);
                    KeyboardDelegate::FinishReorientation();
                    SetViewAnimationsEnabled(true);
                });
        }
    }
    ViewController::ViewWillTransitionToSize(width, height, coordinator);
}
