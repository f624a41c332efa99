#pragma once

#include "NativeKits/NewsClient/FNBrandedScreenController.h"
#include "Platform/AppKit/ScheduledTimer.h"
#include "Platform/AppKit/UI/Button.h"
#include "Platform/AppKit/UI/ProgressView.h"
#include "Platform/AppKit/UI/StoreProductSheet.h"
#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/WebView.h"

#include <memory>
#include <optional>
#include <string>

// The page of the maker's other games, over the client's view controller, with a progress bar
// that creeps towards 0.95 while the page loads. Store links open the store sheet in place of the
// page; links to the social sites open their applications when installed. Presented full size
// with the creative screens' dimming and animations. Main thread.
class FNMoreGamesViewController : public FNBrandedScreenController,
                                  public StoreProductSheetDelegate,
                                  public WebViewDelegate
{
public:
    static constexpr double kProgressTickSeconds = 0.1;

    ~FNMoreGamesViewController() override { stopProgressTimer(); }

    // The nib "MoreGames" gives the page its root view with the web view, the progress bar and
    // the close button; any other name leaves it without them.
    void initWithNibName(const std::string& nibName, const std::optional<std::string>& bundle);
    // Starts loading url() in the web view; call once the url is set.
    void viewDidLoad();

    const std::string& url() const { return _url; }
    void setUrl(std::string url) { _url = std::move(url); }
    // Null until the nib has made them.
    WebView* webView() const { return _webView.get(); }
    ProgressView* progressIndicator() const { return _progressIndicator.get(); }
    Button* closeButton() const { return m_CloseButton.get(); }
    // The repeating progress timer while it runs (null otherwise); each tick calls
    // incrementProgress().
    std::shared_ptr<ScheduledTimer> fakeProgressTimer() const
    {
        return _fakeProgressTimer != nullptr && _fakeProgressTimer->IsValid() ? _fakeProgressTimer : nullptr;
    }
    bool fakeProgressTimerRunning() const { return fakeProgressTimer() != nullptr; }

    void webViewDidStartLoad();
    void incrementProgress();
    void webViewDidFinishLoad();
    void webViewDidFailLoadWithError();
    void closeTapped();
    // Whether the page loads the link itself; the store's, Twitter's and Facebook's are handled
    // here.
    bool webViewShouldStartLoadWithRequest(const std::string& address);
    void productViewControllerDidFinish(StoreProductSheet& sheet) override;

    void WebViewDidStartLoad(WebView*) override { webViewDidStartLoad(); }
    void WebViewDidFinishLoad(WebView*) override { webViewDidFinishLoad(); }
    void WebViewDidFailLoadWithError(WebView*, const std::string&) override { webViewDidFailLoadWithError(); }
    bool WebViewShouldStartLoadWithRequest(WebView*, const std::string& urlText, int) override
    {
        return webViewShouldStartLoadWithRequest(urlText);
    }

protected:
    std::shared_ptr<PresentationController> makePresentationController(
        ViewController* presented, ViewController* presenting) override;
    std::shared_ptr<FNBrandedCustomTransitioner> makeCustomTransitioner(
        bool presenting, bool presentBackgroundView) override;

private:
    bool openStoreSheet(const std::string& address, const std::string& itemIdentifier);
    // Opens the application link made of the format and the link's last path component.
    bool openAppLink(const char* format, const std::string& path) const;
    void stopProgressTimer();

    std::unique_ptr<View> m_View;
    std::shared_ptr<ScheduledTimer> _fakeProgressTimer;
    std::string _url;
    std::unique_ptr<WebView> _webView;
    std::unique_ptr<ProgressView> _progressIndicator;
    std::unique_ptr<Button> m_CloseButton;
};
