/*
 * Tracks page loads without fetching anything: each accepted load is recorded, and a loading flag
 * decides whether a later finish or failure reaches the delegate.
 */
#include "Platform/AppKit/UI/WebView.h"

#include "Platform/AppKit/URLComponents.h"

void WebView::LoadRequest(const std::string& urlText, int navigationType)
{
    if (m_Delegate != nullptr && !m_Delegate->WebViewShouldStartLoadWithRequest(this, urlText, navigationType))
        return;
    // Recorded before the address is checked, so unsupported ones appear in the list too; loads
    // the delegate refused do not.
    m_Loads.push_back(Load {urlText, "", ""});
    // A relative reference has nothing to resolve against here.
    const std::optional<URLComponents> url = URLComponents::Parse(urlText);
    if (!url || url->scheme.empty())
    {
        // This load fails without WebViewDidStartLoad having been called.
        Fail("unsupported URL");
        return;
    }
    m_Loading = true;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidStartLoad(this);
}

void WebView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    m_Loads.push_back(Load {"", html, baseURL});
    m_Loading = true;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidStartLoad(this);
    // Text at hand needs no network: it is shown at once.
    FinishLoadForTesting();
}

void WebView::FinishLoadForTesting()
{
    if (!m_Loading)
        return;
    // Cleared before the delegate is told, so a load it starts from the callback keeps its own
    // flag.
    m_Loading = false;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFinishLoad(this);
}

void WebView::FailLoadForTesting(const std::string& localizedDescription)
{
    if (m_Loading)
        Fail(localizedDescription);
}

void WebView::Fail(const std::string& localizedDescription)
{
    m_Loading = false;
    if (m_Delegate != nullptr)
        m_Delegate->WebViewDidFailLoadWithError(this, localizedDescription);
}
