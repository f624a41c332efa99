/*
 * Keeps a list of enabled toggles and lets one of them be on at a time. Toggles add and remove
 * themselves as they are enabled, disabled or moved between groups, and call NotifyOn once their
 * own state is on; the group then switches the others off through ChangeOnState. That call comes
 * back to AnyOn and m_AllowSwitchOff to decide whether a member may go off. The enumerator reads
 * the same live list and returns the members that are on.
 */
#include "ScriptApi/Widgets/Controls/ToggleGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "ScriptApi/Attributes/ComponentClassAttributes.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/EventSystem/RaycastHitRecord.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <string>

namespace RadirEngine::UI
{
using RadirEngine::Object;

void ToggleGroup::Construct()
{
    m_Toggles = managed::List<Toggle*>::New();
    ComponentBase::Construct();
}

void ToggleGroup::CheckMember(Toggle* toggle)
{
    // A null toggle skips the lookup and is reported like a toggle that is not in the list.
    if (toggle != nullptr && m_Toggles->Contains(toggle))
        return;
    const std::string message
        = "Toggle " + NameForText(toggle) + " is not part of ToggleGroup " + NameForText(this) + ".";
    managed::Raise(managed::ClassOf<managed::ArgumentException>(), message.c_str());
}

void ToggleGroup::NotifyOn(Toggle* toggle)
{
    // Checked before the loop, so a toggle from outside the group raises without switching any
    // member off.
    CheckMember(toggle);
    // The count is read on each pass, so the index stays in range even if a listener shortens the
    // list.
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
    {
        Toggle* member = m_Toggles->get_Item(i);
        if (Object::SameEngineObject(member, toggle))
            continue;
        // The notifying toggle must already be on here. Otherwise, with switching off disallowed,
        // a member going off would find no other one on and switch itself back on.
        member->ChangeOnState(false, true);
    }
}

void ToggleGroup::Remove(Toggle* toggle)
{
    if (m_Toggles->Contains(toggle))
        m_Toggles->Remove(toggle);
}

void ToggleGroup::Add(Toggle* toggle)
{
    // Keeps each toggle in the list once, so a single Remove is enough to take it out.
    if (!m_Toggles->Contains(toggle))
        m_Toggles->Add(toggle);
}

bool ToggleGroup::AnyOn()
{
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
        if (m_Toggles->get_Item(i)->m_IsOn)
            return true;
    return false;
}

managed::IEnumerator* ToggleGroup::OnToggles()
{
    auto* enumerator = managed::New<ToggleGroupOnEnumerator>();
    enumerator->m_Group = this;
    // One before the first member, since MoveNext advances before it reads.
    enumerator->m_Index = -1;
    return reinterpret_cast<managed::IEnumerator*>(enumerator);
}

void ToggleGroup::SetAllOff()
{
    const bool allowed = m_AllowSwitchOff;
    // Without this the last member on would switch itself back on in ChangeOnState. The group's
    // own setting returns after the loop, so listeners called meanwhile see switching off as
    // allowed.
    m_AllowSwitchOff = true;
    for (int32_t i = 0; i < m_Toggles->get_Count(); ++i)
        m_Toggles->get_Item(i)->ChangeOnState(false, true);
    m_AllowSwitchOff = allowed;
}

bool ToggleGroupOnEnumerator::MoveNext()
{
    m_Current = nullptr;
    managed::List<Toggle*>* members = m_Group->m_Toggles;
    // Subtracting from the count rather than adding to the index avoids an overflow after Dispose,
    // which sets the index to INT32_MAX. With three members and only the second on, the first call
    // stops at index 1; the next passes index 2, finds it off and returns false.
    while (m_Index < members->get_Count() - 1)
    {
        ++m_Index;
        Toggle* member = members->get_Item(m_Index);
        if (member->m_IsOn)
        {
            m_Current = member;
            return true;
        }
    }
    m_Index = members->get_Count();
    return false;
}

managed::Object* ToggleGroupOnEnumerator::get_Current()
{
    return m_Current;
}

void ToggleGroupOnEnumerator::Reset()
{
    m_Index = -1;
    m_Current = nullptr;
}

RADIR_MANAGED_CLASS(ToggleGroup, ComponentBase, kWidgetsNamespace, "ToggleGroup")
{
    builder.AddAttribute<ComponentMenuEntryAttribute>(&MakeComponentMenuEntry<"UI/Toggle Group", 32>);
    RADIR_FIELD(m_AllowSwitchOff).Private().Attribute<SerializeField>();
    // Not saved, because toggles add themselves again in OnEnable.
    RADIR_FIELD(m_Toggles).Private().NotSerialized();
    RADIR_CONSTRUCTOR(Construct).Family();
    RADIR_METHOD(GetAllowSwitchOff);
    RADIR_METHOD(SetAllowSwitchOff);
    RADIR_METHOD(CheckMember).Private();
    RADIR_METHOD(NotifyOn);
    RADIR_METHOD(Remove);
    RADIR_METHOD(Add);
    RADIR_METHOD(AnyOn);
    RADIR_METHOD(OnToggles);
    RADIR_METHOD(SetAllOff);
}

RADIR_MANAGED_CLASS(ToggleGroupOnEnumerator, managed::Object, kWidgetsNamespace, "ToggleGroupOnEnumerator")
{
    builder.Sealed();
    builder.AddInterface<managed::IEnumerator>();
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(m_Group).Private();
    RADIR_FIELD(m_Index).Private();
    RADIR_FIELD(m_Current).Private();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
    RADIR_METHOD(Dispose);
}
} // namespace RadirEngine::UI
