/*
 * Indexes one assembly's classes by name twice: registration fills the compiled index, which lasts
 * as long as the image, while binding fills the bound index, which unloading empties.
 */
#include "Platform/ScriptingRuntime/Image.h"

#include "Platform/ScriptingRuntime/Class.h"

namespace managed
{
Image::Image(std::string name)
    : m_name(std::move(name))
{
    size_t dot = m_name.rfind('.');
    // Only the last extension goes: "A.B.dll" gives "A.B", and a name without a dot stays whole.
    m_assemblyName = dot == std::string::npos ? m_name : m_name.substr(0, dot);
}

std::string Image::MakeKey(const std::string& namespaze, const std::string& name)
{
    std::string key = namespaze;
    // The zero byte keeps the parts apart; without it "A" + "BC" and "AB" + "C" would share a key.
    key += '\0';
    key += name;
    return key;
}

Class* Image::FindCompiledClass(const std::string& namespaze, const std::string& name) const
{
    auto found = m_compiledByName.find(MakeKey(namespaze, name));
    return found != m_compiledByName.end() ? found->second : nullptr;
}

Class* Image::FindClass(const char* namespaze, const char* name) const
{
    if (!m_loaded || namespaze == nullptr || name == nullptr)
        return nullptr;
    auto found = m_boundByName.find(MakeKey(namespaze, name));
    return found != m_boundByName.end() ? found->second : nullptr;
}

void Image::AddCompiledClass(Class* klass)
{
    m_compiledClasses.push_back(klass);
    // With a repeated key the first class stays findable, though the list above holds both.
    m_compiledByName.emplace(MakeKey(klass->GetLookupNamespace(), klass->GetNestedName()), klass);
}

void Image::BindClass(Class* klass)
{
    m_boundClasses.push_back(klass);
    m_boundByName.emplace(MakeKey(klass->GetLookupNamespace(), klass->GetNestedName()), klass);
}

void Image::SetLoaded(bool loaded)
{
    m_loaded = loaded;
    if (!loaded)
    {
        m_boundClasses.clear();
        m_boundByName.clear();
    }
}

} // namespace managed
