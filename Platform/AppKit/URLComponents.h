#pragma once

#include <optional>
#include <string>
#include <vector>

// One query item: the name and value with percent escapes decoded; a name without "=" has no
// value.
struct URLQueryItem
{
    std::string name;
    std::optional<std::string> value;
};

// The parts of a URL, as the platform splits and joins them: "scheme://host:port/path?query#
// fragment". Parts are kept as written (percent escapes and all) except the query items.
class URLComponents
{
public:
    // None for text that is not a URL reference: bytes outside printable ASCII, a malformed
    // scheme or port, or an authority with characters a host cannot hold.
    static std::optional<URLComponents> Parse(const std::string& text);

    std::string scheme; // "" when none
    std::string host; // "" when none
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    std::vector<URLQueryItem> QueryItems() const;
    // The joined text; "//host" appears whenever there is a host.
    std::string String() const;

    // Percent-decoding of a query part ("+" stays "+"); bad escapes are kept as written.
    static std::string PercentDecode(const std::string& text);
    // Escapes every byte but the unreserved ones (letters, digits, "-._~").
    static std::string PercentEncode(const std::string& text);
};
