/*
 * Pins the presented view to all four edges of its container with one horizontal and one vertical
 * layout rule, so the page fills it.
 */
#include "NativeKits/NewsClient/FNMoreGamesCustomTransitioner.h"

#include "Platform/AppKit/UI/View.h"

void FNMoreGamesCustomTransitioner::constrainPresentedView(View* container, View* presented)
{
    container->AddConstraints(LayoutConstraint::ConstraintsWithVisualFormat(
        "H:|[presentedControllerView]|", "presentedControllerView", presented));
    container->AddConstraints(LayoutConstraint::ConstraintsWithVisualFormat(
        "V:|[presentedControllerView]|", "presentedControllerView", presented));
}
