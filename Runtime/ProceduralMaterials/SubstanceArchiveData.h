#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

#include <cstring>
#include <map>
#include <set>

// Names ordered by their bytes over the common length, then the shorter first.
struct SubstancePrototypeNameLess
{
    bool operator()(const CoreString& a, const CoreString& b) const
    {
        const size_t common = a.size() < b.size() ? a.size() : b.size();
        const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
        return order != 0 ? order < 0 : a.size() < b.size();
    }
};

// The data a package shares with the materials made from it (reference counted; released with
// memory label "Substance"). Owns the linked-data copies stored in it.
class SubstanceArchiveData : public ThreadSharedObject
{
public:
    SubstanceArchiveData() = default;

    const void* assembly = nullptr;
    size_t assemblySize = 0;
    bool assemblyPushed = false;
    std::set<CoreString, SubstancePrototypeNameLess> prototypeNames;
    std::map<CoreString, void*, SubstancePrototypeNameLess> linkedData;
    std::map<CoreString, size_t, SubstancePrototypeNameLess> linkedDataSizes;

protected:
    ~SubstanceArchiveData() override;
};
