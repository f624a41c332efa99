#pragma once

namespace RadirEngine
{
struct Object;
struct Rigidbody2D;
} // namespace RadirEngine

namespace Game
{
// The one path of scene-setup faults: a component whose scene reference is missing logs an error
// naming itself and the field, and carries on without it, so the level keeps running.
struct SceneSetup
{
    // True when the reference is live; otherwise logs "<owner class>: the scene reference
    // '<field>' is missing." with the owner as context and answers false.
    static bool Require(RadirEngine::Object* reference, RadirEngine::Object* owner, const char* field);
    static bool IsLive(RadirEngine::Object* reference);
    // The runner's body from the scene's `LevelReferences`; logged and null when either is missing.
    static RadirEngine::Rigidbody2D* RunnerBody(RadirEngine::Object* owner);
    // For the parts an operation cannot do without: the reference when live, otherwise
    // System.NullReferenceException, as the call on it would raise (script code cannot catch a
    // call on null, so it checks first).
    template<class T> static T* Present(T* reference)
    {
        if (!IsLive(reference))
            RaiseMissing();
        return reference;
    }
    [[noreturn]] static void RaiseMissing();
};
} // namespace Game
