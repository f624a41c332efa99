/*
 * Runs a web page behind a simulated progress bar and decides, link by link, whether the web view
 * or something else opens an address. initWithNibName() makes the views, setUrl() gives the
 * address and viewDidLoad() starts the load, in that order. From there the web view's callbacks
 * drive the bar: a start shows it and sets the timer, ticks raise it, and a finish or failure
 * stops the timer. A store link with an id swaps the page for a store sheet, which holds the page
 * until productViewControllerDidFinish() puts it back.
 */
#include "NativeKits/NewsClient/FNMoreGamesViewController.h"

#include "NativeKits/NewsClient/FNLog.h"
#include "NativeKits/NewsClient/FNMoreGamesCustomTransitioner.h"
#include "NativeKits/NewsClient/FNMoreGamesPresentationController.h"
#include "NativeKits/NewsClient/FNStoreProductViewController.h"
#include "NativeKits/NewsClient/FNUtils.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/View.h"
#include "Platform/AppKit/UI/ViewAnimation.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Platform/AppKit/URLComponents.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace
{
// Ticks multiply the bar's value, so it has to start above 0. From 0.05, nine ticks reach about
// 0.745; the tenth gives about 1.005, past the ceiling, so the bar rests at 0.95 after about one
// second.
constexpr float kFirstProgress = 0.05f;
constexpr float kProgressGrowth = 1.35f;
constexpr float kProgressCeiling = 0.95f;

const char* const kStoreWebHost = "itunes.apple.com";
const char* const kTwitterWebHost = "twitter.com";
const char* const kFacebookWebHost = "facebook.com";

// The host itself or a subdomain of it: "eviltwitter.com" is not Twitter's.
bool IsHostOrSubdomain(const std::string& host, const std::string& domain)
{
    std::string lowered;
    for (const unsigned char c : host)
        lowered += char(std::tolower(c));
    if (lowered == domain)
        return true;
    return lowered.size() > domain.size() && lowered.compare(lowered.size() - domain.size(), domain.size(), domain) == 0
        && lowered[lowered.size() - domain.size() - 1] == '.';
}

// Gives "fern" for "/fern", "/fern/" and "/a/fern", and an empty text for "/". Decoding comes
// after the split, so an encoded slash inside the component does not cut it.
std::string LastPathComponent(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.find_last_of('/');
    return URLComponents::PercentDecode(slash == std::string::npos ? trimmed : trimmed.substr(slash + 1));
}
} // namespace

void FNMoreGamesViewController::initWithNibName(
    const std::string& nibName, const std::optional<std::string>& /*bundle*/)
{
    if (nibName != "MoreGames")
        return;
    m_View = std::make_unique<View>();
    _webView = std::make_unique<WebView>();
    _progressIndicator = std::make_unique<ProgressView>();
    m_CloseButton = std::make_unique<Button>(kButtonTypeCustom);
    m_CloseButton->SetTouchUpInsideAction([this] { closeTapped(); });
    m_View->AddSubview(_webView.get());
    m_View->AddSubview(_progressIndicator.get());
    m_View->AddSubview(m_CloseButton.get());
    SetView(m_View.get());
}

void FNMoreGamesViewController::viewDidLoad()
{
    if (_webView == nullptr)
        return;
    // The delegate is set before the load begins, so the first start callback already reaches this
    // page.
    _webView->SetDelegate(this);
    _progressIndicator->SetProgress(0.0f, false);
    _progressIndicator->SetHidden(true);
    _progressIndicator->SetAlpha(0.0);
    // Hidden until its first load starts, so the page never shows a blank white sheet.
    _webView->SetHidden(true);
    _webView->SetBackgroundColor(ViewColor {});
    _webView->SetOpaque(false);
    _webView->LoadRequest(_url);
}

void FNMoreGamesViewController::webViewDidStartLoad()
{
    if (_progressIndicator == nullptr)
        return;
    _progressIndicator->SetAlpha(0.0);
    _progressIndicator->SetHidden(false);
    _progressIndicator->SetProgress(0.0f, false);
    _progressIndicator->SetProgress(kFirstProgress, true);
    ProgressView* bar = _progressIndicator.get();
    AnimateViews(
        ViewAnimation {0.5}, [bar] { bar->SetAlpha(1.0); }, nullptr);
    // A frame starting to load restarts the creep with the one timer.
    stopProgressTimer();
    // The loop holds the timer: a weak page lets a page closed mid-load go.
    std::weak_ptr<FNBrandedScreenController> page = weak_from_this();
    _fakeProgressTimer = ScheduledTimer::Schedule(kProgressTickSeconds, true,
        [page]
        {
            if (const auto alive = page.lock())
                static_cast<FNMoreGamesViewController&>(*alive).incrementProgress();
        });
    if (_webView->IsHidden())
    {
        _webView->SetAlpha(0.1);
        WebView* web = _webView.get();
        AnimateViews(
            ViewAnimation {1.0}, [web] { web->SetAlpha(1.0); }, nullptr);
        _webView->SetHidden(false);
    }
}

std::shared_ptr<PresentationController> FNMoreGamesViewController::makePresentationController(
    ViewController* presented, ViewController* presenting)
{
    return std::make_shared<FNMoreGamesPresentationController>(presented, presenting);
}

std::shared_ptr<FNBrandedCustomTransitioner> FNMoreGamesViewController::makeCustomTransitioner(
    bool presenting, bool presentBackgroundView)
{
    return FNMoreGamesCustomTransitioner::initWithIsPresenting(presenting, presentBackgroundView);
}

void FNMoreGamesViewController::stopProgressTimer()
{
    if (_fakeProgressTimer != nullptr)
        _fakeProgressTimer->Invalidate();
    _fakeProgressTimer = nullptr;
}

void FNMoreGamesViewController::incrementProgress()
{
    if (_progressIndicator == nullptr)
        return;
    const float next = _progressIndicator->Progress() * kProgressGrowth;
    if (next < kProgressCeiling)
        _progressIndicator->SetProgress(next, true);
    else
    {
        _progressIndicator->SetProgress(kProgressCeiling, false);
        stopProgressTimer();
    }
}

void FNMoreGamesViewController::webViewDidFinishLoad()
{
    // The timer goes first: a tick after the bar is full would compute 1.35 and pull it back to
    // 0.95.
    stopProgressTimer();
    if (_progressIndicator == nullptr)
        return;
    _progressIndicator->SetProgress(1.0f, false);
    ProgressView* bar = _progressIndicator.get();
    AnimateViews(
        ViewAnimation {0.5}, [bar] { bar->SetAlpha(0.0); }, nullptr);
}

void FNMoreGamesViewController::webViewDidFailLoadWithError()
{
    stopProgressTimer();
    // Only this page: a load failing before it went up must not close another screen.
    ViewController* presenter = FernNewsClient::internal().viewController();
    if (presenter != nullptr && presenter->PresentedViewController() == this)
        DismissPresentedViewController(presenter, false);
}

void FNMoreGamesViewController::closeTapped()
{
    if (_webView != nullptr)
        _webView->StopLoading();
    stopProgressTimer();
    DismissPresentedViewController(FernNewsClient::internal().viewController(), true);
}

bool FNMoreGamesViewController::webViewShouldStartLoadWithRequest(const std::string& address)
{
    const std::optional<URLComponents> link = URLComponents::Parse(address);
    if (!link.has_value())
        return true;
    if (IsHostOrSubdomain(link->host, kStoreWebHost))
    {
        // Tested before both ways out of the page, so a store host under a scheme such as "ftp" is
        // neither opened nor loaded.
        if (!FNUtils::mayOpenLink(address))
            return false;
        if (std::atoi(PlatformSystemVersion().c_str()) >= 8)
        {
            for (const URLQueryItem& item : link->QueryItems())
            {
                std::string name;
                for (const unsigned char c : item.name)
                    name += char(std::tolower(c));
                // Matches "id" in the query in either case. An id inside the path, as in
                // "/app/id42", is no query item, so that link goes to the platform below.
                // openStoreSheet() returns true, which the negation turns into "do not load".
                if (name == "id" && item.value.has_value())
                    return !openStoreSheet(address, *item.value);
            }
        }
        PlatformOpenURL(address.c_str());
        return false;
    }
    // openAppLink() runs only once the host matches, since it opens the application as well as
    // testing for it. When it returns false, the link falls through and loads in the page.
    if (IsHostOrSubdomain(link->host, kTwitterWebHost) && openAppLink("twitter://user?screen_name=%s", link->path))
        return false;
    if (IsHostOrSubdomain(link->host, kFacebookWebHost) && openAppLink("fb://profile/%s", link->path))
        return false;
    return true;
}

// Decoding the component before encoding it keeps one that arrives already encoded from being
// encoded twice.
bool FNMoreGamesViewController::openAppLink(const char* format, const std::string& path) const
{
    // The component is outside text: encoded, so it cannot add to the application link's query.
    const std::string component = URLComponents::PercentEncode(LastPathComponent(path));
    const int length = std::snprintf(nullptr, 0, format, component.c_str());
    std::string appLink(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(appLink.data(), appLink.size() + 1, format, component.c_str());
    if (!PlatformCanOpenURL(appLink.c_str()))
        return false;
    PlatformOpenURL(appLink.c_str());
    return true;
}

// The sheet shares ownership of the page, so the page outlives its own dismissal and the delegate
// pointer stays valid while the sheet holds it. The page keeps no pointer to the sheet, so the two
// do not keep each other alive.
bool FNMoreGamesViewController::openStoreSheet(const std::string& address, const std::string& itemIdentifier)
{
    auto sheet = std::make_shared<FNStoreProductViewController>();
    sheet->setLastVC(shared_from_this());
    sheet->SetDelegate(this);
    // The handler holds its own copy of the address, so it does not depend on this call still
    // running. When the product fails to load, the tapped link is opened through the platform
    // instead.
    sheet->LoadProduct(itemIdentifier,
        [address](const std::optional<StoreProductLoadError>& error)
        {
            if (!error.has_value())
                return;
            FNLog("[FernNews] Error %s with User Info %s.", error->description.c_str(), error->userInfo.c_str());
            PlatformOpenURL(address.c_str());
        });
    // The client's view controller as it was when the link was tapped; the sheet goes up once
    // the page has gone, as the presenter shows one screen at a time.
    ViewController* presenter = FernNewsClient::internal().viewController();
    DismissPresentedViewController(presenter, true,
        [presenter, sheet = std::move(sheet)]() mutable { PresentViewController(presenter, std::move(sheet), true); });
    return true;
}

// The page is copied into a local before the dismissal, which may free the sheet and with it the
// page's last owner. The cast holds because openStoreSheet(), where the page makes itself a
// delegate, creates an FNStoreProductViewController.
void FNMoreGamesViewController::productViewControllerDidFinish(StoreProductSheet& sheet)
{
    ViewController* presenter = FernNewsClient::internal().viewController();
    const std::shared_ptr<ViewController> page = static_cast<FNStoreProductViewController&>(sheet).lastVC();
    DismissPresentedViewController(presenter, true);
    if (page != nullptr)
        PresentViewController(presenter, page, true);
}
