#pragma once

#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <cstdint>
#include <map>
#include <vector>

// Shader variants to make before they are first drawn: per shader, keyword sets with the light
// mode of the pass that uses them. Warming draws one degenerate triangle with each, so the
// device builds every program and state up front. Main thread.
class ShaderVariantCollection
{
public:
    struct Variant
    {
        ShaderKeywordSet keywords;
        int32_t passLightMode = 0;
    };
    using VariantMap = std::map<PPtr<Shader>, std::vector<Variant>>;

    VariantMap& GetVariants() { return m_Variants; }
    bool IsWarmedUp() const { return m_WarmedUp; }
    // Once per collection; later calls do nothing.
    void WarmUp();

private:
    VariantMap m_Variants;
    bool m_WarmedUp = false;
};
