#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <string_view>

// The URL as names, errors and logs show it: user and password replaced by "***", query and
// fragment removed, since either may carry credentials or signed tokens. Only for display: what
// is requested, and what cache items are named after, is the whole URL.
CoreString RedactUrl(std::string_view url);
