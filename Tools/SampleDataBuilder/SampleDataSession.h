#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <vector>

class Object;

// The engine state the sample data is written with: the file system, the object model with the
// engine's classes, the game-object class state and message table, and a persistent manager.
// What already exists is used as it is (an object model that has classes must have the engine's);
// what the session creates it destroys again, so the engine can start in the same process
// afterwards. While the session lives the file
// system's current directory is the data folder: files are written, and refer to each other, by
// their names in that folder, as the player reads them.
//
// Main thread only; one session at a time.
class SampleDataSession
{
public:
    explicit SampleDataSession(const char* dataFolder);
    ~SampleDataSession();
    SampleDataSession(const SampleDataSession&) = delete;
    SampleDataSession& operator=(const SampleDataSession&) = delete;

    // A new object of the class, reset to its defaults; the session destroys it at its end.
    // Null, with an error logged, when the class is not registered or abstract.
    Object* Create(int classID);
    template<class T> T* Create() { return static_cast<T*>(Create(T::kClassID)); }

    // Destroys every object made by Create, newest first.
    void DestroyCreatedObjects();

private:
    std::vector<InstanceID> m_Created; // instance ids, in creation order
    CoreString m_PreviousDirectory;
    bool m_CreatedFileSystem = false;
    bool m_RegisteredEngineClasses = false;
    bool m_InitializedGameObjectClass = false;
    bool m_CreatedMessageTable = false;
    bool m_CreatedPersistentManager = false;
};
