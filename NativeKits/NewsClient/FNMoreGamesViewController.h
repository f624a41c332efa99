#pragma once

#include "Platform/AppKit/UI/ViewController.h"

#include <string>

// The page of the maker's other games, over the client's view controller. Holds the page
// address; loading and showing the page is the page's own work.
class FNMoreGamesViewController : public ViewController
{
public:
    bool PrefersStatusBarHidden() const override { return true; }

    const std::string& url() const { return _url; }
    void setUrl(std::string url) { _url = std::move(url); }

private:
    std::string _url;
};
