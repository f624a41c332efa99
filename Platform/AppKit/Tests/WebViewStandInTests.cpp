#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/Button.h"
#include "Platform/AppKit/UI/WebView.h"
#include "Platform/AppKit/UI/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
struct RecordingWebDelegate : WebViewDelegate
{
    void WebViewDidStartLoad(WebView*) override { heard.push_back("start"); }
    void WebViewDidFinishLoad(WebView*) override { heard.push_back("finish"); }
    void WebViewDidFailLoadWithError(WebView*, const std::string& description) override
    {
        heard.push_back("fail " + description);
    }
    std::vector<std::string> heard;
};

TEST(WebViewStandIn, LoadsStayOpenUntilFinishedOrFailed)
{
    RecordingWebDelegate delegate;
    WebView view;
    view.SetDelegate(&delegate);
    view.LoadRequest("https://news.example/a");
    EXPECT_TRUE(view.IsLoading());
    view.FinishLoadForTesting();
    view.FailLoadForTesting("late");
    EXPECT_FALSE(view.IsLoading());

    view.LoadRequest("https://news.example/b");
    view.FailLoadForTesting("The request timed out.");
    view.LoadHTMLString("<p>hi</p>", "");
    EXPECT_EQ(delegate.heard,
        (std::vector<std::string> {"start", "finish", "start", "fail The request timed out.", "start", "finish"}));
    ASSERT_EQ(view.Loads().size(), 3u);
    EXPECT_EQ(view.Loads()[2].html, "<p>hi</p>");
}

TEST(WebViewStandIn, TextThatMakesNoAbsoluteUrlFailsAtOnce)
{
    for (const char* text : {"", "no url here", "relative/path", "https://host name/"})
    {
        RecordingWebDelegate delegate;
        WebView view;
        view.SetDelegate(&delegate);
        view.LoadRequest(text);
        EXPECT_FALSE(view.IsLoading()) << text;
        EXPECT_EQ(delegate.heard, std::vector<std::string> {"fail unsupported URL"}) << text;
    }
    WebView alone;
    alone.LoadRequest("not a url");
    EXPECT_EQ(alone.Loads().size(), 1u) << "no delegate: recorded, nobody told";
}

TEST(WebViewStandIn, ADeclinedRequestIsNeitherLoadedNorHeardOf)
{
    struct Gatekeeper : RecordingWebDelegate
    {
        bool WebViewShouldStartLoadWithRequest(WebView*, const std::string& url, int navigationType) override
        {
            asked.push_back(navigationType);
            return url.find("blocked") == std::string::npos;
        }
        std::vector<int> asked;
    } delegate;
    WebView view;
    view.SetDelegate(&delegate);
    view.TapLinkForTesting("https://news.example/blocked");
    EXPECT_TRUE(view.Loads().empty());
    EXPECT_FALSE(view.IsLoading());
    view.LoadRequest("https://news.example/open");
    ASSERT_EQ(view.Loads().size(), 1u);
    EXPECT_EQ(delegate.asked, (std::vector<int> {kWebViewNavigationTypeLinkClicked, kWebViewNavigationTypeOther}));
    // Stopping ends the load without a word to the delegate.
    view.StopLoading();
    view.FinishLoadForTesting();
    EXPECT_FALSE(view.IsLoading());
    EXPECT_EQ(delegate.heard, std::vector<std::string> {"start"});
}

TEST(WebViewStandIn, KeyWindowIsTheLastMadeKeyUntilFreed)
{
    auto first = std::make_unique<Window>();
    auto second = std::make_unique<Window>();
    first->MakeKeyAndVisible();
    EXPECT_EQ(GetKeyWindow(), first.get());
    second->MakeKeyAndVisible();
    first.reset();
    EXPECT_EQ(GetKeyWindow(), second.get());
    second.reset();
    EXPECT_EQ(GetKeyWindow(), nullptr);
}

TEST(WebViewStandIn, StatusBarAndButton)
{
    ResetApplicationInterface();
    EXPECT_FALSE(IsStatusBarHidden());
    SetStatusBarHidden(true);
    EXPECT_TRUE(IsStatusBarHidden());
    ResetApplicationInterface();
    EXPECT_FALSE(IsStatusBarHidden());

    int taps = 0;
    Button button(kButtonTypeRoundedRect);
    button.SendTouchUpInside();
    button.SetTouchUpInsideAction([&taps] { ++taps; });
    button.SendTouchUpInside();
    EXPECT_EQ(taps, 1);
}
} // namespace
