#include "Classes/UI/WebViewController.h"

#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/Window.h"
#include "Platform/AppKit/URLComponents.h"
#include "Runtime/Player/ApplicationPause.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr const char* kErrorPageFormat
    = "<html><center><font size=+5 color='red'>An error occurred:<br>%@</font></center></html>";

// The text as HTML text: no markup of it survives.
std::string EscapedHtml(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string WebViewErrorPage(const std::string& localizedDescription)
{
    // The description is outside text: substituted as a string, never used as a format.
    std::string page = kErrorPageFormat;
    const size_t at = page.find("%@");
    page.replace(at, 2, EscapedHtml(localizedDescription));
    return page;
}

// The address's scheme in lower case; empty when the text makes no URL with one.
std::string SchemeOf(const std::string& urlText)
{
    const std::optional<URLComponents> url = URLComponents::Parse(urlText);
    std::string scheme = url.has_value() ? url->scheme : std::string();
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}
} // namespace

WebViewController::WebViewController()
    : m_webView(std::make_unique<WebView>(Rect {0.0, 16.0, 320.0, 432.0}))
    , m_closeButton(std::make_unique<Button>(kButtonTypeRoundedRect, Rect {0.0, 448.0, 320.0, 32.0}))
{
    m_webView->SetBackgroundColor(ViewColor {1.0, 1.0, 1.0, 1.0});
    m_webView->SetScalesPageToFit(true);
    m_webView->SetDelegate(this);
    m_closeButton->SetTitle("Close");
    m_closeButton->SetBackgroundColor(ViewColor {});
    m_closeButton->SetTouchUpInsideAction([this] { Action(); });
}

WebViewController::~WebViewController()
{
    m_webView->SetDelegate(nullptr);
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
}

void WebViewController::Load(const std::string& urlText, std::vector<std::string> otherSchemes)
{
    if (Window* window = GetKeyWindow())
    {
        window->AddSubview(m_webView.get());
        window->AddSubview(m_closeButton.get());
    }
    SetStatusBarHidden(false);
    m_otherSchemes = std::move(otherSchemes);
    // Text that makes no URL at all fails in the web view itself, as the platform's does.
    if (!SchemeOf(urlText).empty() && !WebViewShouldStartLoadWithRequest(m_webView.get(), urlText, 0))
    {
        WebViewDidFailLoadWithError(m_webView.get(), "unsupported URL");
        return;
    }
    m_webView->LoadRequest(urlText);
}

bool WebViewController::WebViewShouldStartLoadWithRequest(WebView*, const std::string& urlText, int)
{
    const std::string scheme = SchemeOf(urlText);
    return scheme.empty() || scheme == "http" || scheme == "https"
        || std::find(m_otherSchemes.begin(), m_otherSchemes.end(), scheme) != m_otherSchemes.end();
}

void WebViewController::Action()
{
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    SetStatusBarHidden(true);
    ChangePauseState(kPlayerRunning, true);
}

void WebViewController::WebViewDidStartLoad(WebView*) {}

void WebViewController::WebViewDidFinishLoad(WebView*) {}

void WebViewController::WebViewDidFailLoadWithError(WebView* webView, const std::string& localizedDescription)
{
    webView->LoadHTMLString(WebViewErrorPage(localizedDescription), "");
}
