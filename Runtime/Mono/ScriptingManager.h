#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"

// The engine's half of the managed class tables: native class id to managed class. It enters
// itself into the scripting manager slot when constructed.
class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptingManager() override;

    // The managed class registered for exactly this native class id; null when none.
    ScriptingClassPtr ClassIDToScriptingClass(int classID) const;
    void SetScriptingClassForClassID(int classID, ScriptingClassPtr klass);

    // Slots after GameManager's: rebuilding the class-id table, and one that answers 0.
    virtual void RebuildClassIDToScriptingClass() { }
    virtual int ReservedScriptingQuery() { return 0; }

private:
    dynamic_array<ScriptingClassPtr> m_ClassIDToClass;
};
