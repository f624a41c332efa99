/*
 * Turns one JSON record from the service into a creative and carries it through being shown and
 * answered. Initialisation reads the fields, then looks for a store id, first in the record and
 * then in the positive action's link, and starts loading a product sheet if it finds one. Showing
 * creates and starts a view; the positive or negative action finishes that view and then tells the
 * client's delegate. The positive action prefers the loaded sheet and falls back to the link. One
 * mutex guards the view and campaign pointers.
 */
#include "NativeKits/NewsClient/FNCreative.h"

#include "NativeKits/NewsClient/FNCampaign.h"
#include "NativeKits/NewsClient/FNClientDatabase.h"
#include "NativeKits/NewsClient/FNJsonValues.h"
#include "NativeKits/NewsClient/FNLog.h"
#include "NativeKits/NewsClient/FNUtils.h"
#include "NativeKits/NewsClient/FNView.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/UI/ViewPresentation.h"
#include "Platform/AppKit/URLComponents.h"

#include <cctype>
#include <cstdlib>

namespace
{
// Indexed by the FNCreativeType value, so the order must match the constants 0 to 4.
constexpr const char* kCreativeTypeKeys[]
    = {"unknown_creative", "textalert_creative", "image_creative", "video_creative", "native_creative"};
constexpr const char* kAppStoreWebHost = "itunes.apple.com";

std::string Lowercase(std::string text)
{
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char above 127 can become.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first, since the subtraction would wrap round for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The first match of "id([0-9]{9})" in the text, ASCII case ignored: its nine digits.
std::optional<std::string> NineDigitsAfterId(const std::string& text)
{
    // A match takes 11 characters, two letters and nine digits, so this bound also keeps the digit
    // reads inside the text. In "/app/id123456789" the match starts at index 5 and gives
    // "123456789".
    for (size_t at = 0; at + 11 <= text.size(); ++at)
    {
        if (std::tolower(static_cast<unsigned char>(text[at])) != 'i'
            || std::tolower(static_cast<unsigned char>(text[at + 1])) != 'd')
            continue;
        size_t digits = 0;
        while (digits < 9 && std::isdigit(static_cast<unsigned char>(text[at + 2 + digits])))
            ++digits;
        if (digits == 9)
            return text.substr(at + 2, 9);
    }
    return std::nullopt;
}

// The service's promoted game: a text, or a number written as its digits.
std::optional<std::string> StoreIdOf(const nlohmann::json* value)
{
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    // Dumping an integer writes its plain digits, so 123456789 and "123456789" give the same id.
    // Fractions, booleans and null give none.
    if (value->is_number_integer())
        return value->dump();
    return std::nullopt;
}
} // namespace

FNCreative::~FNCreative()
{
    // The sheet is shared and was given this creative as its delegate by plain pointer, so the
    // link is cut here in case another owner keeps the sheet longer.
    if (_storeProductViewController != nullptr)
        _storeProductViewController->SetDelegate(nullptr);
}

std::string FNCreative::keyOfCreativeType(FNCreativeType type)
{
    // A value above 4 gets the unknown key instead of reading past the table.
    return type <= kFNNativeCreative ? kCreativeTypeKeys[type] : kCreativeTypeKeys[0];
}

FNCreativeType FNCreative::typeFromString(const std::optional<std::string>& key)
{
    if (!key.has_value())
        return kFNUnknownCreative;
    for (FNCreativeType type = kFNUnknownCreative; type <= kFNNativeCreative; ++type)
    {
        if (*key == kCreativeTypeKeys[type])
            return type;
    }
    return kFNUnknownCreative;
}

std::shared_ptr<FNCreative> FNCreative::creativeWithId(int32_t identifier)
{
    return FernNewsClient::internal().getCreativeWithId(identifier);
}

std::shared_ptr<FNCreative> FNCreative::creativeWithDictionary(const nlohmann::json& dictionary)
{
    return makeFromDictionary<FNCreative>(dictionary);
}

void FNCreative::initWithDictionary(const nlohmann::json& dictionary)
{
    _identifier = int64_t(FNUnsignedValue(FNMember(dictionary, "id")));
    _type = typeFromString(FNTextValue(FNMember(dictionary, "type")));
    _branded = FNBoolValue(FNMember(dictionary, "branded"));
    _persistent = FNBoolValue(FNMember(dictionary, "persistent"));
    _positiveAction = FNTextValue(FNMember(dictionary, "positive_action"));
    _positiveText = FNTextValue(FNMember(dictionary, "positive_text"));
    _negativeText = FNTextValue(FNMember(dictionary, "negative_text"));
    _order = FNUnsignedValue(FNMember(dictionary, "server_order"));
    _storeProductViewControllerReady = false;
    // Must follow the reading of _positiveAction, because the fallback parses that link. A store
    // id in the record wins over one in the link.
    std::optional<std::string> storeId = StoreIdOf(FNMember(dictionary, "promoted_game_identifier"));
    if (!storeId.has_value())
        storeId = tryParseItunesIdFromLink();
    if (storeId.has_value())
        preloadStoreSheet(*storeId);
}

void FNCreative::preloadStoreSheet(const std::string& storeId)
{
    _storeProductViewController = std::make_shared<StoreProductSheet>();
    _storeProductViewController->SetDelegate(this);
    // Weak, so a pending load does not keep the creative alive. It is empty unless a shared_ptr
    // already owns the object, which is why makeFromDictionary wraps the creative before
    // initialising it.
    std::weak_ptr<FNCreative> self = weak_from_this();
    _storeProductViewController->LoadProduct(storeId,
        [self](const std::optional<StoreProductLoadError>& error)
        {
            const std::shared_ptr<FNCreative> creative = self.lock();
            if (creative == nullptr)
                return;
            if (error.has_value())
                FNLog("[FernNews] Error %s with User Info %s.", error->description.c_str(), error->userInfo.c_str());
            else
                creative->_storeProductViewControllerReady = true;
        });
}

std::optional<std::string> FNCreative::tryParseItunesIdFromLink() const
{
    // atoi stops at the first dot, so "10.3" compares as 10.
    if (std::atoi(PlatformSystemVersion().c_str()) < 8 || !_positiveAction.has_value())
        return std::nullopt;
    const std::optional<URLComponents> link = URLComponents::Parse(*_positiveAction);
    if (!link.has_value() || !EndsWith(Lowercase(link->host), kAppStoreWebHost))
        return std::nullopt;
    for (const URLQueryItem& item : link->QueryItems())
    {
        if (Lowercase(item.name) == "id")
        {
            if (item.value.has_value() && !item.value->empty())
                return item.value;
            // Only the first item named "id" counts; if its value is missing or empty, the path is
            // tried instead.
            break;
        }
    }
    return NineDigitsAfterId(link->path);
}

uint64_t FNCreative::viewCount() const
{
    return FernNewsClient::internal().database().getViewCountForCreative(this);
}

void FNCreative::show()
{
    // The view is stored before it starts, so view() already returns it while start() runs. The
    // delegate hears of it last, with true only for a video creative.
    std::shared_ptr<FNView> started = FNView::viewForCreative(*this);
    setView(started);
    started->start();
    if (const std::shared_ptr<FernNewsClientDelegate> delegate = FernNewsClient::internal().delegate())
        delegate->willShowCreative(*this, _type == kFNVideoCreative);
}

void FNCreative::doPositiveAction()
{
    if (const std::shared_ptr<FNView> current = view())
        current->finish(kFNViewActionPositive);
    // Until the sheet has loaded, or if loading failed, the link is used instead. With neither
    // available nothing opens, yet the delegate is still told of a positive dismissal.
    if (_storeProductViewControllerReady)
    {
        _storeProductViewController->SetPresentationStyle(
            StoreProductSheet::ModalPresentationStyle::kOverCurrentContext);
        PresentViewController(FernNewsClient::internal().viewController(), _storeProductViewController, true);
    }
    else if (positiveActionURLIsValid())
        openPositiveAction();
    if (const std::shared_ptr<FernNewsClientDelegate> delegate = FernNewsClient::internal().delegate())
        delegate->didDismissCreative(*this, true);
}

bool FNCreative::positiveActionURLIsValid() const
{
    if (!_positiveAction.has_value())
        return false;
    // Parsing alone is not enough: a text with no scheme or no host is refused as well.
    const std::optional<URLComponents> link = URLComponents::Parse(*_positiveAction);
    return link.has_value() && !link->scheme.empty() && !link->host.empty();
}

void FNCreative::openPositiveAction() const
{
    // Dereferences _positiveAction without a check, so callers must first have seen
    // positiveActionURLIsValid() return true.
    if (FNUtils::mayOpenLink(*_positiveAction))
        PlatformOpenURL(_positiveAction->c_str());
}

void FNCreative::doNegativeAction()
{
    if (const std::shared_ptr<FNView> current = view())
        current->finish(kFNViewActionNegative);
    if (const std::shared_ptr<FernNewsClientDelegate> delegate = FernNewsClient::internal().delegate())
        delegate->didDismissCreative(*this, false);
}

void FNCreative::productViewControllerDidFinish(StoreProductSheet& sheet)
{
    ViewController* presenter = FernNewsClient::internal().viewController();
    // Compares identity, so a different controller presented in the meantime stays on screen.
    if (presenter != nullptr && presenter->PresentedViewController() == &sheet)
        DismissPresentedViewController(presenter, true);
}

std::string FNCreative::description() const
{
    char text[256];
    std::snprintf(text, sizeof(text), "Creative Type:%s\n  isReady = %i\n  viewCount = %lu",
        keyOfCreativeType(_type).c_str(), isReady() ? 1 : 0, static_cast<unsigned long>(viewCount()));
    return text;
}

std::shared_ptr<FNView> FNCreative::view() const
{
    // Returns a shared copy made under the lock, so callers can go on using the view after another
    // thread replaces it.
    std::lock_guard<std::mutex> lock(m_PropertyLock);
    return _view;
}

void FNCreative::setView(std::shared_ptr<FNView> view)
{
    std::lock_guard<std::mutex> lock(m_PropertyLock);
    _view = std::move(view);
}

std::shared_ptr<FNCampaign> FNCreative::campaign() const
{
    std::lock_guard<std::mutex> lock(m_PropertyLock);
    // Gives null once the campaign is gone, so callers must check the result.
    return _campaign.lock();
}

void FNCreative::setCampaign(const std::shared_ptr<FNCampaign>& campaign)
{
    std::lock_guard<std::mutex> lock(m_PropertyLock);
    _campaign = campaign;
}
