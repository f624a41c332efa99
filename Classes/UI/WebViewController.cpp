#include "Classes/UI/WebViewController.h"

#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/AppKit/UI/Window.h"
#include "Runtime/Player/ApplicationPause.h"

namespace
{
constexpr const char* kErrorPageFormat
    = "<html><center><font size=+5 color='red'>An error occurred:<br>%@</font></center></html>";

std::string WebViewErrorPage(const std::string& localizedDescription)
{
    // The description is outside text: substituted as a string, never used as a format.
    std::string page = kErrorPageFormat;
    const size_t at = page.find("%@");
    page.replace(at, 2, localizedDescription);
    return page;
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

void WebViewController::Load(const std::string& urlText)
{
    if (Window* window = GetKeyWindow())
    {
        window->AddSubview(m_webView.get());
        window->AddSubview(m_closeButton.get());
    }
    SetStatusBarHidden(false);
    m_webView->LoadRequest(urlText);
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
