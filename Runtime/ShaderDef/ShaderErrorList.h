#pragma once

#include <cstdint>
#include <set>
#include <string>

// One compile or load message of a shader.
struct ShaderErrorRecord
{
    std::string message;
    std::string detail;
    std::string file;
    int32_t platform = -1;
    int32_t line = 0;
    bool warning = false;
    bool keepOnClear = false;

    // Errors before warnings, then file (byte-wise), line, platform and message; records equal
    // on all of these are one record.
    bool operator<(const ShaderErrorRecord& other) const;
};

// The de-duplicated, ordered messages a shader gathered while it was parsed and built.
class ShaderErrorList
{
public:
    using Records = std::set<ShaderErrorRecord>;

    void Add(const std::string& message, int32_t line, bool warning, bool keepOnClear = false);
    void ClearNonKept();
    bool HasErrors() const;
    bool Empty() const { return m_Records.empty(); }
    size_t Size() const { return m_Records.size(); }
    const Records& GetRecords() const { return m_Records; }

private:
    Records m_Records;
};
