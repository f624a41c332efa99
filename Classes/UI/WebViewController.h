#pragma once

#include "Platform/AppKit/UI/Button.h"
#include "Platform/AppKit/UI/ViewController.h"
#include "Platform/AppKit/UI/WebView.h"

#include <memory>
#include <string>
#include <vector>

// A web page over the game, 320 points wide with a Close button under it. The status bar shows
// while the page is up; Close takes both views off the window and resumes the player (whoever
// shows the page pauses it first). The controller may be shown again after Close. Main thread.
class WebViewController : public ViewController, public WebViewDelegate
{
public:
    WebViewController();
    ~WebViewController() override;

    // Puts the page and the button on the key window and starts loading the URL in the text. Only
    // http and https load, and the schemes in `otherSchemes` (lower case) when the caller asks for
    // them; an address of another scheme shows the error page, and links to one are not followed.
    void Load(const std::string& urlText, std::vector<std::string> otherSchemes = {});
    // The Close button's action.
    void Action();

    void WebViewDidStartLoad(WebView* webView) override;
    void WebViewDidFinishLoad(WebView* webView) override;
    void WebViewDidFailLoadWithError(WebView* webView, const std::string& localizedDescription) override;
    bool WebViewShouldStartLoadWithRequest(WebView* webView, const std::string& urlText, int navigationType) override;

    WebView* GetWebView() const { return m_webView.get(); }
    Button* GetCloseButton() const { return m_closeButton.get(); }

private:
    std::unique_ptr<WebView> m_webView;
    std::unique_ptr<Button> m_closeButton;
    std::vector<std::string> m_otherSchemes; // of the last Load
};
