/*
 * Finds a bar item by its system number and runs its action.
 */
#include "Platform/AppKit/UI/Toolbar.h"

bool Toolbar::TapSystemItem(int systemItem) const
{
    for (const BarButtonItem& item : m_Items)
    {
        if (item.systemItem != systemItem)
            continue;
        if (item.action)
            item.action();
        // A match counts as tapped even when it has no action.
        return true;
    }
    return false;
}
