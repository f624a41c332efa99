/*
 * Holds the tables of start-up script methods and transfers them to and from serialized data. The
 * tables are linked by index: the four order lists point into classMethodInfos, its entries into
 * classInfos, and those into the two name vectors. Reordering one vector alone would therefore
 * make the others point at wrong entries. The two hooks at the end start the phases.
 */
#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

class AwakeFromLoadQueue;

// The script methods the build marks to run when the player starts: before the first scene's
// objects awake and after. The engine's own methods run before the game's in each phase.
class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager, 300)

public:
    // Names a script class by parts: two indices into the manager's name vectors and the class
    // name itself. The default index 0 means the first entry, not a missing one.
    struct ClassInfo
    {
        int assemblyNameIndex = 0;
        int namespaceIndex = 0;
        CoreString className;
        int numOfMethods = 0;
        int methodIndex = 0;
        bool isRadirClass = false;

        static const char* GetTypeString() { return "ClassInfo"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(assemblyNameIndex, "m_AssemblyNameIndex");
            transfer.Transfer(namespaceIndex, "m_NamespaceIndex");
            // Strings and the bool can end at any byte, so padding follows them. Reader and writer
            // share this function; moving a member or an Align changes the layout of the data.
            transfer.Align();
            transfer.Transfer(className, "m_ClassName");
            transfer.Align();
            transfer.Transfer(numOfMethods, "m_NumOfMethods");
            transfer.Transfer(methodIndex, "m_MethodIndex");
            transfer.Align();
            transfer.Transfer(isRadirClass, "m_IsRadirClass");
            transfer.Align();
        }
    };
    // One method to run, tied to its class by an index into classInfos; several entries may share
    // a class.
    struct ClassMethodInfo
    {
        int classIndex = 0;
        CoreString methodName;
        // ExecuteMethods goes by the position in the order lists, not by this number.
        int orderNumber = 0;

        static const char* GetTypeString() { return "ClassMethodInfo"; }
        template<class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(classIndex, "m_ClassIndex");
            transfer.Transfer(methodName, "m_MethodName");
            transfer.Align();
            transfer.Transfer(orderNumber, "m_OrderNumber");
            transfer.Align();
        }
    };

    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode);
    ~RuntimeInitializeOnLoadManager() override;

    static void InitializeClass();
    static void CleanupClass();

    // True takes the two "before" lists, false the two "after" lists, each copied before it is
    // run.
    void ExecuteInitializeOnLoad(bool before);
    // Runs the listed methods in order; entries whose indices fall outside their vectors, and
    // classes or methods the loaded assemblies lack, are skipped.
    void ExecuteMethods(const dynamic_array<int>& order);

    virtual void ReservedManagerHook() { }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

    dynamic_array<CoreString> assemblyNames;
    // A class without a namespace needs a valid index here too, since ExecuteMethods skips a class
    // whose namespace index is out of range.
    dynamic_array<CoreString> namespaceNames;
    dynamic_array<ClassInfo> classInfos;
    dynamic_array<ClassMethodInfo> classMethodInfos;
    // Indices into classMethodInfos, in the order the methods run.
    dynamic_array<int> beforeRadirMethodExecutionOrders;
    dynamic_array<int> afterRadirMethodExecutionOrders;
    // These two lists hold the game's methods, which run once the Radir list of the same phase is
    // done.
    dynamic_array<int> beforeMethodExecutionOrders;
    dynamic_array<int> afterMethodExecutionOrders;
};

// The base class's data comes first, then the tables in a fixed order. The strings name the
// serialized fields, so they have to stay as they are when a member is renamed.
template<class TransferFunction> void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(assemblyNames, "m_AssemblyNames");
    transfer.Transfer(namespaceNames, "m_NamespaceNames");
    transfer.Align();
    transfer.Transfer(classInfos, "m_ClassInfos");
    transfer.Align();
    transfer.Transfer(classMethodInfos, "m_ClassMethodInfos");
    transfer.Align();
    transfer.Transfer(beforeRadirMethodExecutionOrders, "m_BeforeRadirMethodExecutionOrders");
    transfer.Transfer(afterRadirMethodExecutionOrders, "m_AfterRadirMethodExecutionOrders");
    transfer.Transfer(beforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
    transfer.Transfer(afterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
    transfer.Align();
}

// Free functions, so that their addresses can be registered as callbacks; both use only loadMode.
void RuntimeInitializeBeforeSceneLoadHook(int sceneHandle, AwakeFromLoadQueue& queue, int loadMode);
void RuntimeInitializeAfterSceneLoadHook(int sceneHandle, AwakeFromLoadQueue& queue, int loadMode);
