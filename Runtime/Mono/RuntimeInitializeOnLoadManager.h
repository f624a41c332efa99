#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"

#include <vector>

class AwakeFromLoadQueue;

// The script methods the build marks to run when the player starts: before the first scene's
// objects awake and after. The engine's own methods run before the game's in each phase.
class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager, 300)

public:
    struct ClassInfo
    {
        int assemblyNameIndex = 0;
        int namespaceIndex = 0;
        CoreString className;
        int numOfMethods = 0;
        int methodIndex = 0;
        bool isRadirClass = false;
    };
    struct ClassMethodInfo
    {
        int classIndex = 0;
        CoreString methodName;
        int orderNumber = 0;
    };

    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeInitializeOnLoadManager() override;

    static void InitializeClass();
    static void CleanupClass();

    void ExecuteInitializeOnLoad(bool before);
    // Runs the listed methods in order; entries whose indices fall outside their vectors, and
    // classes or methods the loaded assemblies lack, are skipped.
    void ExecuteMethods(const std::vector<int>& order);

    virtual void ReservedManagerHook() { }

    std::vector<CoreString> assemblyNames;
    std::vector<CoreString> namespaceNames;
    std::vector<ClassInfo> classInfos;
    std::vector<ClassMethodInfo> classMethodInfos;
    std::vector<int> beforeRadirMethodExecutionOrders;
    std::vector<int> afterRadirMethodExecutionOrders;
    std::vector<int> beforeMethodExecutionOrders;
    std::vector<int> afterMethodExecutionOrders;
};

void RuntimeInitializeBeforeSceneLoadHook(int sceneHandle, AwakeFromLoadQueue& queue, int loadMode);
void RuntimeInitializeAfterSceneLoadHook(int sceneHandle, AwakeFromLoadQueue& queue, int loadMode);
