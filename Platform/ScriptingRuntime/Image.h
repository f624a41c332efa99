#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace managed
{
class Class;

// An assembly image: the classes compiled into this binary under one assembly file name
// ("mscorlib.dll", "RadirEngine.dll", ...). Lookups by name see only the classes that the
// metadata file describes, and only while the runtime runs with that file bound.
class Image
{
public:
    explicit Image(std::string name);

    // The file name, for example "RadirEngine.dll".
    const char* GetName() const { return m_name.c_str(); }
    // The file name without its extension, for example "RadirEngine".
    const char* GetAssemblyName() const { return m_assemblyName.c_str(); }

    // Every class compiled into the image, in registration order.
    const std::vector<Class*>& GetCompiledClasses() const { return m_compiledClasses; }
    // A compiled class by namespace and name ("Outer/Inner" for a nested class), bound or not.
    Class* FindCompiledClass(const std::string& namespaze, const std::string& name) const;

    // A bound class by namespace and name; null when absent or the image is not loaded.
    Class* FindClass(const char* namespaze, const char* name) const;
    bool IsLoaded() const { return m_loaded; }
    // The bound classes in metadata order.
    const std::vector<Class*>& GetClasses() const { return m_boundClasses; }

    void AddCompiledClass(Class* klass);
    void BindClass(Class* klass);
    void SetLoaded(bool loaded);

    static std::string MakeKey(const std::string& namespaze, const std::string& name);

private:
    std::string m_name;
    std::string m_assemblyName;
    std::vector<Class*> m_compiledClasses;
    std::unordered_map<std::string, Class*> m_compiledByName;
    std::vector<Class*> m_boundClasses;
    std::unordered_map<std::string, Class*> m_boundByName;
    bool m_loaded = false;
};

} // namespace managed
