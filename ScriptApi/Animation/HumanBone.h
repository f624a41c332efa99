#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Animation/HumanBoneLimit.h"

#include <string>

namespace RadirEngine
{
// Which avatar bone a model's bone stands for, with its limit.
struct HumanBone
{
    managed::String* m_BoneName;
    managed::String* m_HumanName;
    HumanBoneLimit limit;

    managed::String* get_boneName() { return m_BoneName; }
    void set_boneName(managed::String* value) { m_BoneName = value; }
    managed::String* get_humanName() { return m_HumanName; }
    void set_humanName(managed::String* value) { m_HumanName = value; }

    // The form native code reads: the names as UTF-8 byte strings (null for a null name).
    struct Native
    {
        const char* boneName;
        const char* humanName;
        HumanBoneLimit limit;
    };

    // A bone converted for one native call; the name bytes are freed when the scope ends.
    class NativeScope
    {
    public:
        explicit NativeScope(const HumanBone& bone);
        NativeScope(const NativeScope&) = delete;
        NativeScope& operator=(const NativeScope&) = delete;
        const Native* Get() const { return &m_Native; }

    private:
        std::string m_BoneName;
        std::string m_HumanName;
        Native m_Native;
    };
};
RADIR_MANAGED_TYPE(HumanBone);
} // namespace RadirEngine
