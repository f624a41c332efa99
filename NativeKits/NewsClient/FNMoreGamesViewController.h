#pragma once

#include "NativeKits/NewsClient/FNBrandedScreenController.h"
#include "Platform/AppKit/ScheduledTimer.h"
#include "Platform/AppKit/UI/StoreProductSheet.h"
#include "Platform/AppKit/UI/View.h"

#include <memory>
#include <optional>
#include <string>

// The page of the maker's other games, over the client's view controller, with a progress bar
// that creeps towards 0.95 while the page loads. Store links open the store sheet in place of the
// page; links to the social sites open their applications when installed. Presented full size
// with the creative screens' dimming and animations. Main thread.
class FNMoreGamesViewController : public FNBrandedScreenController, public StoreProductSheetDelegate
{
public:
    // The progress bar as the page drives it.
    struct ProgressIndicator
    {
        float progress = 0.0f;
        bool hidden = true;
        float alpha = 0.0f;
    };
    static constexpr double kProgressTickSeconds = 0.1;

    ~FNMoreGamesViewController() override { stopProgressTimer(); }

    // The nib "MoreGames" gives the page its root view; any other name leaves it without one.
    void initWithNibName(const std::string& nibName, const std::optional<std::string>& bundle);

    const std::string& url() const { return _url; }
    void setUrl(std::string url) { _url = std::move(url); }
    const ProgressIndicator& progressIndicator() const { return _progressIndicator; }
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
    ProgressIndicator _progressIndicator;
};
