/*
 * Loads pages through WebViewController over the fixture's window and checks the recorded loads,
 * the window's subviews, the status bar and the player's pause state. Load puts the page and the
 * close button on the window, then gives the web view either the address or an error page as HTML;
 * touching the button takes both views away again. The web view records its loads in order, and an
 * empty address beside HTML marks an error page. The button has to be there after a failure too,
 * since it closes the overlay.
 */
#include "Classes/Tests/HostOverlayFixture.h"
#include "Classes/UI/WebViewController.h"
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Runtime/Player/ApplicationPause.h"

#include <string>

namespace
{
using WebViewControllerTests = HostOverlayFixture;

// Tests compare the complete HTML, start + description + end, so a change to the controller's
// wrapper text has to be made here as well.
const std::string kErrorPageStart = "<html><center><font size=+5 color='red'>An error occurred:<br>";
const std::string kErrorPageEnd = "</font></center></html>";

TEST_F(WebViewControllerTests, InitBuildsThePageAndTheCloseButton)
{
    WebViewController controller;
    WebView* page = controller.GetWebView();
    Button* close = controller.GetCloseButton();
    // The views fill a 320 x 480 window below the top 16 points: the page ends at 16 + 432 = 448,
    // where the button starts, and the button ends at 448 + 32 = 480.
    EXPECT_EQ(page->Frame(), (Rect {0, 16, 320, 432}));
    EXPECT_EQ(page->BackgroundColor(), (ViewColor {1, 1, 1, 1}));
    EXPECT_TRUE(page->ScalesPageToFit());
    // Load failures reach the controller through the delegate; without it no error page would
    // appear.
    EXPECT_EQ(page->Delegate(), &controller);
    EXPECT_EQ(close->Frame(), (Rect {0, 448, 320, 32}));
    EXPECT_EQ(close->ButtonType(), kButtonTypeRoundedRect);
    EXPECT_EQ(close->Title(), "Close");
    EXPECT_EQ(close->BackgroundColor(), ViewColor {});
    EXPECT_TRUE(close->HasTouchUpInsideAction());
    EXPECT_EQ(page->Superview(), nullptr) << "nothing shows before load";
}

TEST_F(WebViewControllerTests, LoadShowsBothViewsAndTheStatusBar)
{
    // Hidden beforehand, so that a visible bar afterwards can be credited to Load.
    SetStatusBarHidden(true);
    WebViewController controller;
    controller.Load("https://news.example/today?id=7");
    // The order counts: the button is added after the page and so lies in front of it.
    const std::vector<View*> expected = {controller.GetWebView(), controller.GetCloseButton()};
    EXPECT_EQ(m_Window->Subviews(), expected);
    EXPECT_FALSE(IsStatusBarHidden());
    // An assertion, because the next line indexes the first entry.
    ASSERT_EQ(controller.GetWebView()->Loads().size(), 1u);
    EXPECT_EQ(controller.GetWebView()->Loads()[0].url, "https://news.example/today?id=7");
    EXPECT_TRUE(controller.GetWebView()->IsLoading());
}

TEST_F(WebViewControllerTests, FailedLoadShowsTheErrorPageAndKeepsClose)
{
    WebViewController controller;
    controller.Load("https://news.example/");
    // Format characters in the description are text, not directives.
    controller.GetWebView()->FailLoadForTesting("The connection %s%n%@ was lost.");
    const WebView::Load& shown = controller.GetWebView()->Loads().back();
    EXPECT_EQ(shown.html, kErrorPageStart + "The connection %s%n%@ was lost." + kErrorPageEnd);
    EXPECT_EQ(shown.baseURL, "");
    EXPECT_EQ(controller.GetCloseButton()->Superview(), m_Window.get());

    // The button must still work once the error page has replaced the failed one.
    controller.GetCloseButton()->SendTouchUpInside();
    EXPECT_EQ(controller.GetWebView()->Superview(), nullptr);
}

// The description comes from outside (a server's error text may reach it): shown as text only.
TEST_F(WebViewControllerTests, TheErrorPageShowsTheDescriptionAsText)
{
    WebViewController controller;
    controller.Load("https://news.example/");
    controller.GetWebView()->FailLoadForTesting("<script src='x'>\"a\" & b</script>");
    // Each special character is escaped exactly once; the ampersand of an entity just produced
    // must not be escaped again.
    EXPECT_EQ(controller.GetWebView()->Loads().back().html,
        kErrorPageStart + "&lt;script src=&#39;x&#39;&gt;&quot;a&quot; &amp; b&lt;/script&gt;" + kErrorPageEnd);
}

// Only web pages load, unless the caller names another scheme; a page's links to others stay put.
TEST_F(WebViewControllerTests, OnlyWebSchemesLoadUnlessTheCallerAsksForAnother)
{
    // "FILE" in capitals shows that the scheme is compared without regard to case, as "HTTPS" does
    // below for an accepted one.
    for (const char* text : {"file:///etc/passwd", "FILE:///etc/passwd", "javascript:alert(1)", "otherapp://run"})
    {
        WebViewController controller;
        controller.Load(text);
        // One load in total: the error page itself. The refused address is never passed to the web
        // view, not even briefly.
        ASSERT_EQ(controller.GetWebView()->Loads().size(), 1u) << text;
        EXPECT_EQ(controller.GetWebView()->Loads()[0].url, "") << text;
        EXPECT_EQ(controller.GetWebView()->Loads()[0].html, kErrorPageStart + "unsupported URL" + kErrorPageEnd)
            << text;
        EXPECT_EQ(controller.GetCloseButton()->Superview(), m_Window.get()) << text;
    }
    WebViewController controller;
    controller.Load("HTTPS://news.example/");
    controller.GetWebView()->TapLinkForTesting("file:///etc/passwd");
    controller.GetWebView()->TapLinkForTesting("http://news.example/more");
    // The first load is the HTTPS page and the second the tapped http link; the tapped file link
    // leaves no entry and brings no error page either.
    ASSERT_EQ(controller.GetWebView()->Loads().size(), 2u);
    EXPECT_EQ(controller.GetWebView()->Loads()[1].url, "http://news.example/more");

    controller.Load("itms-apps://store.example/app", {"itms-apps"});
    EXPECT_EQ(controller.GetWebView()->Loads().back().url, "itms-apps://store.example/app");
}

TEST_F(WebViewControllerTests, TextThatMakesNoUrlShowsTheErrorPage)
{
    // Empty text, spaces, a missing scheme, a space in the host and bytes that are not text all
    // have to end in the same error page.
    for (const char* text : {"", "not a url", "news.example/today", "http://bad host/", "\x01\xff"})
    {
        WebViewController controller;
        controller.Load(text);
        EXPECT_EQ(controller.GetWebView()->Loads().back().html, kErrorPageStart + "unsupported URL" + kErrorPageEnd)
            << text;
        EXPECT_EQ(controller.GetCloseButton()->Superview(), m_Window.get());
    }
}

TEST_F(WebViewControllerTests, CloseWhileLoadingRemovesBothAndResumesThePlayer)
{
    WebViewController controller;
    // Failed checks inside the function are collected as text and returned, so an empty string
    // means that all of them held.
    const std::string failures = RunWithLivePauseState(
        [&]
        {
            // Paused first; with a running player the close would have nothing to resume, and the
            // check for kPlayerRunning would prove nothing.
            ChangePauseState(kPlayerPaused, true);
            controller.Load("https://news.example/");
            OVERLAY_CHECK(controller.GetWebView()->IsLoading());
            // Touched while the page is still loading, so closing may not depend on the load
            // having ended.
            controller.GetCloseButton()->SendTouchUpInside();
            OVERLAY_CHECK(m_Window->Subviews().empty());
            OVERLAY_CHECK(IsStatusBarHidden());
            OVERLAY_CHECK(CurrentPauseState() == kPlayerRunning);
            // Resumed with notification.
            OVERLAY_CHECK(PauseNotices() == (std::vector<bool> {true, false}));

            // Closing does not use the controller up: a second load has to show both views and the
            // status bar again.
            controller.Load("https://news.example/again");
            OVERLAY_CHECK(m_Window->Subviews().size() == 2u);
            OVERLAY_CHECK(!IsStatusBarHidden());
        });
    EXPECT_EQ(failures, "");
}

TEST_F(WebViewControllerTests, DestroyedControllerLeavesTheWindowAndHearsNothing)
{
    auto controller = std::make_unique<WebViewController>();
    controller->Load("https://news.example/");
    // Destroyed in the middle of a load. The window lists its subviews as plain pointers, so views
    // left behind would be dangling.
    controller.reset();
    EXPECT_TRUE(m_Window->Subviews().empty());
}

TEST_F(WebViewControllerTests, LoadWithoutKeyWindowStillLoads)
{
    // With the window gone there is no key window to add the views to; the load must go ahead
    // regardless and leave the page without a superview.
    m_Window.reset();
    ASSERT_EQ(GetKeyWindow(), nullptr);
    WebViewController controller;
    controller.Load("https://news.example/");
    EXPECT_EQ(controller.GetWebView()->Superview(), nullptr);
    EXPECT_EQ(controller.GetWebView()->Loads().size(), 1u);
}
} // namespace
