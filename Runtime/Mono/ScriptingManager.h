#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/LabelledAllocator.h"

#include <functional>
#include <set>

// Pseudo class ids that only the managed-to-native table knows, for message parameters.
enum ScriptingPseudoClassID : int
{
    kInt32PseudoClassID = 100000,
    kBooleanPseudoClassID = 100001,
    kSinglePseudoClassID = 100002,
    kCollisionPseudoClassID = 100004,
    kCollision2DPseudoClassID = 100007,
};

// The engine's half of the managed class tables: native class id to managed class and back, the
// script registry and the core class-library record. It enters itself into the scripting
// manager slot when constructed. Main thread.
class ScriptingManager : public GlobalGameManager
{
public:
    // Instance ids of the MonoScript assets, in ascending order.
    using ScriptRegistry
        = std::set<InstanceID, std::less<InstanceID>, LabelledAllocator<InstanceID, kMemScriptManager>>;

    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // The managed class registered for exactly this native class id; null when none.
    ScriptingClassPtr ClassIDToScriptingClass(int classID) const;
    void SetScriptingClassForClassID(int classID, ScriptingClassPtr klass);
    // The native class id a managed class stands for exactly (pseudo ids included); -1 when none.
    int LookupClassID(ScriptingClassPtr klass) const;

    ScriptRegistry& GetScriptRegistry() { return m_Scripts; }
    const ScriptRegistry& GetScriptRegistry() const { return m_Scripts; }
    void RegisterMonoScript(InstanceID script) { m_Scripts.insert(script); }

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }

    // Slots after GameManager's: rebuilding the class-id tables from the loaded engine image, and
    // one that answers 0.
    virtual void RebuildClassIDToScriptingClass();
    virtual int ReservedScriptingQuery() { return 0; }

protected:
    ScriptRegistry m_Scripts;

private:
    struct ClassIDPair
    {
        ScriptingClassPtr klass;
        int classID;
    };

    void AddClassIDMapping(int classID, ScriptingClassPtr klass);

    CommonScriptingClasses m_CommonClasses;
    dynamic_array<ScriptingClassPtr> m_ClassIDToClass;
    dynamic_array<ClassIDPair> m_ClassToClassID;
};

ScriptingManager& GetScriptingManager();
ScriptingManager* GetScriptingManagerPtr();
