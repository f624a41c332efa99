#pragma once

#include "Platform/AppKit/UI/View.h"

#include <functional>
#include <vector>

// System bar items.
inline constexpr int kBarButtonSystemItemDone = 0;
inline constexpr int kBarButtonSystemItemCancel = 1;

// One item of a toolbar: a view it carries, or a system button with its style and action.
struct BarButtonItem
{
    View* customView = nullptr;
    int systemItem = -1; // -1: none, the item carries its view
    int style = 0;
    std::function<void()> action;
};

// A bar of items.
class Toolbar : public View
{
public:
    using View::View;

    const std::vector<BarButtonItem>& Items() const { return m_Items; }
    void SetItems(std::vector<BarButtonItem> items) { m_Items = std::move(items); }
    // The user taps the first system item of that kind; false when there is none.
    bool TapSystemItem(int systemItem) const;

private:
    std::vector<BarButtonItem> m_Items;
};
