/*
 * Keeps a shader's messages in a sorted set, so repeats collapse on insertion and the first record
 * tells whether there are errors.
 */
#include "Runtime/ShaderDef/ShaderErrorList.h"

#include <tuple>

bool ShaderErrorRecord::operator<(const ShaderErrorRecord& other) const
{
    return std::tie(warning, file, line, platform, message)
        < std::tie(other.warning, other.file, other.line, other.platform, other.message);
}

void ShaderErrorList::Add(const std::string& message, int32_t line, bool warning, bool keepOnClear)
{
    ShaderErrorRecord record;
    record.message = message;
    record.line = line;
    record.warning = warning;
    record.keepOnClear = keepOnClear;
    // Nothing is inserted when an equal record exists, so a repeat that differs just in
    // keepOnClear leaves the stored flag as it was.
    m_Records.insert(std::move(record));
}

void ShaderErrorList::ClearNonKept()
{
    for (auto it = m_Records.begin(); it != m_Records.end();)
        it = it->keepOnClear ? std::next(it) : m_Records.erase(it);
}

bool ShaderErrorList::HasErrors() const
{
    // Errors sort first.
    return !m_Records.empty() && !m_Records.begin()->warning;
}
