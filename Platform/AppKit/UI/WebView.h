#pragma once

#include "Platform/AppKit/UI/View.h"

#include <string>
#include <vector>

class WebView;

// Navigation types as the platform numbers them.
inline constexpr int kWebViewNavigationTypeLinkClicked = 0;
inline constexpr int kWebViewNavigationTypeOther = 5;

// What a web view tells its delegate about its loads.
class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual void WebViewDidStartLoad(WebView* webView) = 0;
    virtual void WebViewDidFinishLoad(WebView* webView) = 0;
    virtual void WebViewDidFailLoadWithError(WebView* webView, const std::string& localizedDescription) = 0;
    // Whether the web view goes on to load the request; a declined request is neither loaded
    // nor recorded.
    virtual bool WebViewShouldStartLoadWithRequest(
        WebView* /*webView*/, const std::string& /*urlText*/, int /*navigationType*/)
    {
        return true;
    }
};

// A view showing web content. This machine renders no pages: the view records what it is asked
// to load, starts each load at once and leaves it loading until a test finishes or fails it. A
// text that makes no absolute URL fails at once with "unsupported URL". The delegate is not
// owned. Main thread only.
class WebView : public View
{
public:
    using View::View;

    struct Load
    {
        std::string url; // the request's URL; empty for HTML text
        std::string html; // HTML text loaded directly
        std::string baseURL;
    };

    WebViewDelegate* Delegate() const { return m_Delegate; }
    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }
    bool ScalesPageToFit() const { return m_ScalesPageToFit; }
    // Opaque unless set.
    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }
    void SetScalesPageToFit(bool on) { m_ScalesPageToFit = on; }

    void LoadRequest(const std::string& urlText, int navigationType = kWebViewNavigationTypeOther);
    void LoadHTMLString(const std::string& html, const std::string& baseURL);

    // Ends the current load quietly: the delegate hears nothing more of it.
    void StopLoading() { m_Loading = false; }
    bool IsLoading() const { return m_Loading; }
    const std::vector<Load>& Loads() const { return m_Loads; }

    // Tests: end the current load as the network would.
    void FinishLoadForTesting();
    void FailLoadForTesting(const std::string& localizedDescription);
    // Tests: a tap on a link of the page.
    void TapLinkForTesting(const std::string& urlText) { LoadRequest(urlText, kWebViewNavigationTypeLinkClicked); }

private:
    void Fail(const std::string& localizedDescription);

    WebViewDelegate* m_Delegate = nullptr;
    std::vector<Load> m_Loads;
    bool m_ScalesPageToFit = false;
    bool m_Opaque = true;
    bool m_Loading = false;
};
