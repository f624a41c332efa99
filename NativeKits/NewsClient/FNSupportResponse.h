#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One answer of the maker's support to this user, from the session answer.
class FNSupportResponse
{
public:
    FNSupportResponse() { _identifiers.reserve(4); }

    int32_t supportId() const { return _supportId; }
    void setSupportId(int32_t supportId) { _supportId = supportId; }
    const std::optional<std::string>& message() const { return _message; }
    void setMessage(std::optional<std::string> message) { _message = std::move(message); }
    // The "identifiers" elements as JSON texts.
    std::vector<std::string>& identifiers() { return _identifiers; }
    const std::vector<std::string>& identifiers() const { return _identifiers; }

private:
    int32_t _supportId = 0;
    std::optional<std::string> _message;
    std::vector<std::string> _identifiers;
};
