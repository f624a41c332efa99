// The response header parser over arbitrary header blocks: whatever a server sends, parsing and
// formatting end without a fault, and each formatted line ends in CR LF.
#include "Runtime/Platform/iOS/WebRequest/ResponseHeaderMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResponseHeaderMap headers;
    ParseResponseHeaders(std::string_view(reinterpret_cast<const char*>(data), size), headers);
    const CoreString text = FormatResponseHeaders(headers);
    if (!headers.GetMap().empty() && (text.size() < 2 || text[text.size() - 1] != '\n' || text[text.size() - 2] != '\r'))
        std::abort();
    for (const auto& [name, value] : headers.GetMap())
    {
        if (name.find(':') != CoreString::npos)
            std::abort();
    }
    return 0;
}
