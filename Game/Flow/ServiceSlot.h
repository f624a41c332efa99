#pragma once

namespace Game
{
// A narrow interface's installed client, else its default. Main thread only; the caller keeps an
// installed client alive while it is installed (null puts the default back).
template<class Service> class ServiceSlot
{
public:
    Service& Get() { return m_Installed != nullptr ? *m_Installed : m_Default; }
    void Set(Service* installed) { m_Installed = installed; }

private:
    Service m_Default;
    Service* m_Installed = nullptr;
};
} // namespace Game
