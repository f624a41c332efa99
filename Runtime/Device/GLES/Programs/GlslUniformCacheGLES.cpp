/*
 * Skips GL uniform uploads whose bits match what was last sent: Allocate sizes a table of
 * four-word entries from a program's parameters, and UpdateAndCompare checks and refreshes one
 * entry per upload.
 */
#include "Runtime/Device/GLES/Programs/GlslUniformCacheGLES.h"

#include "Runtime/Device/Programs/ProgramParameterSet.h"

#include <cstring>

void GlslUniformCacheGLES::Allocate(const ProgramParameterSet& parameters)
{
    // Starting at -1 gives an empty table when no value qualifies; a highest index of 5 gives 6
    // entries, 24 words.
    int highest = -1;
    for (const ValueParameter& value : parameters.GetValues())
        if (value.arraySize == 1 && value.rowCount == 1 && !value.isMatrix && value.index > highest)
            highest = value.index;
    m_Words.clear();
    m_Words.resize_initialized(size_t(highest + 1) * 4, 0xFFFFFFFFu);
}

bool GlslUniformCacheGLES::UpdateAndCompare(int location, const uint32_t* values, int words)
{
    if (location < 0 || size_t(location) >= EntryCount() || words < 0 || words > 4)
        return false;
    uint32_t* entry = m_Words.data() + size_t(location) * 4;
    // At most four words: a loop beats a library call on every uniform of every pass set-up.
    bool same = true;
    // Bits are compared, not floats, so 0.0 and -0.0 count as different.
    for (int i = 0; i < words; ++i)
        same &= entry[i] == values[i];
    if (same)
        return true;
    for (int i = 0; i < words; ++i)
        entry[i] = values[i];
    return false;
}
