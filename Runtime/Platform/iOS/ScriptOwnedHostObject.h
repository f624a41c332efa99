#pragma once

// A host object that a script object holds through an opaque native pointer and releases from
// its finaliser. The host hands out the pointer with ToScriptPointer; the script's destroy call
// frees the object through it, whatever host class it is.
class ScriptOwnedHostObject
{
public:
    virtual ~ScriptOwnedHostObject() = default;

    static void* ToScriptPointer(ScriptOwnedHostObject* object) { return object; }
    // Frees the object behind the pointer; nothing for a null pointer.
    static void ReleaseScriptPointer(void* pointer)
    {
        if (pointer != nullptr)
            delete static_cast<ScriptOwnedHostObject*>(pointer);
    }
};
