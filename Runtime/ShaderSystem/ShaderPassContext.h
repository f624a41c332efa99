#pragma once

#include "Runtime/ShaderSystem/ShaderKeywordSet.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstdint>

// What pass application reads besides the material: a word of its own, the enabled keywords and
// a property sheet.
struct ShaderPassContext
{
    uint64_t passWord = 0;
    ShaderKeywordSet keywords;
    ShaderPropertySheet properties {kMemShader};
    // Clear for passes whose stencil state must stay as the device has it (only the reference
    // is handed over). Not copied by CopyFrom.
    bool applyStencil = true;

    void CopyFrom(const ShaderPassContext& source)
    {
        passWord = source.passWord;
        keywords = source.keywords;
        properties.CopyFrom(source.properties);
    }
};

// The global pass context: global keywords and global shader properties. Exists from its
// start-up step to shut-down; main-thread state, no lock.
ShaderPassContext& GetDefaultPassContext();
