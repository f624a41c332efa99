#pragma once

#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "ScriptApi/Core/Component.h"

#include <cstdint>

namespace RadirEngine::UI
{
// The answers of the layout code's component searches. A relayout asks each child for the same
// few kinds of component several times (its size sources at every size query), and the next
// relayout asks the same again; within layout passes the engine is asked once per object, for all
// its components, each kind's answer is picked from those, and all are kept, from one pass to the
// next, until any component anywhere is added, removed or switched on or off (which the engine
// counts; a destroyed object's components are removed), and keep their components' script objects
// alive until then. Outside a pass every search is made afresh.
//
// Answers live in one arena, handed out as views of a run in it: a view stays readable while
// later searches add to the arena, so a caller may hold one across the layout calls it makes.
// Main thread only.
class LayoutComponentCache
{
public:
    // One answer: a component found, and whether it was a disabled behaviour then.
    struct Match
    {
        Component* component;
        bool disabled;
    };

    // The components of one kind (a class or an interface) on the owner's game object, disabled
    // ones included, in component order. Views made outside a pass must end in reverse order of
    // their making, as locals do.
    class Matches
    {
    public:
        Matches(Component* owner, managed::Class* kind);
        ~Matches()
        {
            // Only a view made outside a pass has a run to give back.
            if (m_Owned) [[unlikely]]
                GiveBackRun();
        }
        Matches(const Matches&) = delete;
        Matches& operator=(const Matches&) = delete;

        int32_t Count() const { return m_Count; }
        Component* Get(int32_t index) const { return MatchAt(index).component; }
        // A behaviour that was not active and enabled when the view was made.
        bool WasDisabled(int32_t index) const { return MatchAt(index).disabled; }
        // The same, now: a component switched since the view was made is asked again.
        bool IsDisabled(int32_t index) const
        {
            if (Component::GetComponentChangeCount() == m_ChangeCount) [[likely]]
                return WasDisabled(index);
            return IsDisabledNow(index);
        }
        bool AnyEnabled() const
        {
            for (int32_t i = 0; i < m_Count; ++i)
            {
                if (!WasDisabled(i))
                    return true;
            }
            return false;
        }

    private:
        // Read afresh at each access: later searches may move the runs' buffer.
        const Match& MatchAt(int32_t index) const { return (*m_Runs)[size_t(m_First + index)]; }
        bool IsDisabledNow(int32_t index) const;
        void GiveBackRun();

        // The arena of kept answers, or the scratch stack of a view made outside a pass.
        const managed::RootedVector<Match>* m_Runs = nullptr;
        int32_t m_First = 0;
        int32_t m_Count = 0;
        int32_t m_ChangeCount = 0;
        // Made outside a pass: its run is given back when it ends.
        bool m_Owned = false;
    };

    // One layout pass; passes nest, and only the outermost one's end forgets the answers.
    class Pass
    {
    public:
        Pass();
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
    };
};
} // namespace RadirEngine::UI
