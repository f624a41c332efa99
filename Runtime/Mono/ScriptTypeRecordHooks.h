#pragma once

// Gives serialized files their view of script behaviours: which script a behaviour was made from
// and that script's id, so that each script is stored under a type record of its own, and the
// layout the script has now, which each record's stored tree is compared with.
// RegisterScriptingClasses calls it; idempotent.
void InstallScriptTypeRecordHooks();
