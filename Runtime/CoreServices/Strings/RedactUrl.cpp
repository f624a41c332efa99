/*
 * Cuts the URL at the first '?' or '#', then puts "***" in place of all that stands between "://"
 * and the '@' of the authority.
 */
#include "Runtime/CoreServices/Strings/RedactUrl.h"

#include <algorithm>

CoreString RedactUrl(std::string_view url)
{
    url = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return CoreString(url);
    const size_t authorityStart = scheme + 3;
    const size_t authorityEnd = std::min(url.find('/', authorityStart), url.size());
    const size_t at = url.substr(authorityStart, authorityEnd - authorityStart).rfind('@');
    if (at == std::string_view::npos)
        return CoreString(url);
    CoreString shown(url.substr(0, authorityStart));
    shown += "***";
    shown += url.substr(authorityStart + at);
    return shown;
}
