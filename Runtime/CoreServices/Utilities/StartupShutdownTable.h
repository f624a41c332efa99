#pragma once

// Process-wide objects register an initialize/cleanup pair here during static initialisation
// instead of relying on static constructors: the runtime start runs the initializers in order,
// the runtime stop runs every cleanup in reverse. Registration and both runs happen on the main
// thread (or before main); nothing is locked.
using StartupShutdownCallback = void (*)(void* context);

class StartupShutdownTable
{
public:
    static constexpr int kMaxEntries = 350;

    struct Entry
    {
        int order;
        void* context;
        StartupShutdownCallback initialize;
        StartupShutdownCallback cleanup;
        bool done;
    };

    constexpr StartupShutdownTable() = default;

    // Appends an entry. Past kMaxEntries the process terminates: the limit is a build constant.
    void Register(StartupShutdownCallback initialize, StartupShutdownCallback cleanup, int order, void* context);
    // Sorts by order (ascending, unstable), then runs every initializer that has not run yet.
    // Entries appended by an initializer during the walk run in the order they were appended.
    void RunStartup();
    // Every cleanup from the last entry to the first, whether or not its initializer ran.
    void RunShutdown();

    int GetCount() const { return m_Count; }
    const Entry& GetEntry(int index) const { return m_Entries[index]; }

private:
    Entry m_Entries[kMaxEntries] = {};
    int m_Count = 0;
};

// The engine's table, zero at load time so that static initialisers of any unit may register.
StartupShutdownTable& GetStartupShutdownTable();

void RegisterStartupShutdown(
    StartupShutdownCallback initialize, StartupShutdownCallback cleanup, int order = 0, void* context = nullptr);
void RunStartupCallbacks();
void RunShutdownCallbacks();

// Static-object form: `static StartupShutdownRegistration s(Create, Destroy);`
struct StartupShutdownRegistration
{
    StartupShutdownRegistration(StartupShutdownCallback initialize, StartupShutdownCallback cleanup, int order = 0)
    {
        RegisterStartupShutdown(initialize, cleanup, order, nullptr);
    }
};
