#pragma once

#include <map>
#include <string>

// A platform dictionary of text keys and text values: notification payloads, launch options,
// opened-URL details.
using PlatformDictionary = std::map<std::string, std::string>;
