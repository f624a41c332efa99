#pragma once

namespace managed
{
class Class;
struct Object;

// Reachability walk over the managed heap for the unused-asset collection: from given roots and
// from every static field, following the reference fields that metadata names (not conservative
// words), it reports each reachable object whose class is the filter class or derives from it.
// Collections are held off from Begin to End.
class LivenessWalk
{
public:
    // Receives reported objects in batches of at most the walk's maximum count.
    using ReportCallback = void (*)(Object** objects, int count, void* userData);
    using WorldCallback = void (*)();

    static LivenessWalk* Begin(Class* filter, int maximumCount, ReportCallback report, void* userData,
        WorldCallback worldStopped, WorldCallback worldStarted);
    void FromRoot(Object* root);
    void FromStatics();
    // Reports what is left and ends the walk.
    static void End(LivenessWalk* walk);

private:
    struct State;
    explicit LivenessWalk(State* state)
        : m_state(state)
    {
    }
    ~LivenessWalk();
    State* m_state;
};

} // namespace managed
