/*
 * Checks how native code finds managed classes and methods by name, and how the records and class
 * ID tables built from those lookups behave. The quiet lookups return null for a missing name,
 * while the required ones also log it, which TransferLogCapture makes visible. The core record,
 * the manager's common classes and its ID tables are shared by the tests, and a rebind refreshes
 * the core record in place of a restart. The last test covers searches along a class hierarchy and
 * the class at which they stop.
 */
#include "Runtime/Mono/ScriptingClassLookup.h"

#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Mono/Tests/MonoTransferTestSupport.h"

#include <gtest/gtest.h>

using namespace MonoTests;

namespace
{
// Kept at file level because the table callbacks are plain functions and have no object to count
// in.
int s_ModuleBuilds = 0;
void BuildModuleTable()
{
    ++s_ModuleBuilds;
}
// The counter is not a cache of classes, so there is nothing to drop, but the registration takes a
// build and a clear function together.
void ClearModuleTable() { }

// Matches whole messages only, so unrelated log entries or a longer text containing the wanted one
// do not count.
size_t CountMessages(const std::string& text)
{
    size_t count = 0;
    for (const std::string& message : TransferLogCapture::Messages())
        count += message == text ? 1 : 0;
    return count;
}
} // namespace

TEST(ScriptingClassLookup, OnlyRequiredLookupsReportWhatIsMissing)
{
    // Has to exist before the first lookup, so that the check for an empty log covers both quiet
    // calls.
    TransferLogCapture log;
    EXPECT_EQ(FindScriptingClass("RadirEngine.dll", "RadirEngine", "WWW"), nullptr);
    EXPECT_EQ(FindScriptingMethodByNames("RadirEngine.dll", "RadirEngine", "Object", "Nothing"), nullptr);
    // Must stay ahead of the required lookups, which write to the same log.
    EXPECT_TRUE(TransferLogCapture::Messages().empty());

    EXPECT_EQ(RequireScriptingClass("RadirEngine.dll", "RadirEngine", "Absent"), nullptr);
    EXPECT_EQ(CountMessages("Unable to find type [RadirEngine.dll]RadirEngine.Absent"), 1u);
    // Here the class exists and only the method is missing, so the message names the method and
    // the class it was sought in.
    EXPECT_EQ(RequireScriptingMethod("RadirEngine.dll", "RadirEngine", "Object", "Nothing"), nullptr);
    EXPECT_EQ(CountMessages("Unable to find method Nothing in [RadirEngine.dll]RadirEngine.Object"), 1u);
    EXPECT_NE(RequireScriptingMethod("", "MonoTests", "Derived", "Fire"), nullptr) << "base classes are searched";
}

TEST(ScriptingClassLookup, CoreRecordIsFilledOnceTheAssembliesLoad)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    // The same address on each call means callers may hold on to the reference.
    EXPECT_EQ(&GetCoreScriptingClasses(), &core);
    EXPECT_EQ(core.object, ScriptingClassFromName("RadirEngine.dll", "RadirEngine", "Object"));
    EXPECT_NE(core.object, nullptr);
    EXPECT_NE(core.radirException, nullptr);
    EXPECT_NE(core.extractStackTrace, nullptr);
    EXPECT_NE(core.registerUECatcher, nullptr);
    // A class the assemblies lack stays null in the record without making the rest of it unusable,
    // so users of this field need a null check.
    EXPECT_EQ(core.www, nullptr) << "the test library has no web class";

    const CommonScriptingClasses& common = GetTestMonoManager().GetCommonClasses();
    EXPECT_EQ(common.engineImage, GetTestMonoManager().GetAssemblyImage(0));
    EXPECT_EQ(common.systemObject, ScriptingClassFromName("", "System", "Object"));
    EXPECT_EQ(common.string, ScriptingClassFromName("", "System", "String"));
    EXPECT_NE(common.int32, nullptr);
    EXPECT_NE(common.boolean, nullptr);
    // Checked first because two null pointers would compare equal in the next line and hide a
    // missing class.
    ASSERT_NE(common.singleArray, nullptr);
    // Pointer equality holds because asking again for the rank 1 array of the same element class
    // gives the same class.
    EXPECT_EQ(common.singleArray, ScriptingArrayClassGet(common.single, 1));
}

TEST(ScriptingClassLookup, RebindRunsTheModuleTablesAndRebuildsTheCoreRecord)
{
    RegisterManagedClassTable(&BuildModuleTable, &ClearModuleTable);
    // Reset after the registration, so that only builds run by the rebind itself are counted.
    s_ModuleBuilds = 0;
    {
        // Keeps what the rebind logs about classes absent from the test library in the capture
        // while it runs.
        TransferLogCapture quiet;
        RebindManagedClasses(GetTestMonoManager().GetCommonClasses());
    }
    EXPECT_EQ(s_ModuleBuilds, 1);
    EXPECT_NE(GetCoreScriptingClasses().object, nullptr);
}

TEST(ScriptingClassLookup, ClassIDTablesFollowTheEngineImage)
{
    MonoManager& manager = GetTestMonoManager();
    ScriptingClassPtr engineObject = ScriptingClassFromName("RadirEngine.dll", "RadirEngine", "Object");
    // No wrapper class of its own: the nearest base's, which is RadirEngine.Object.
    EXPECT_EQ(manager.ClassIDToScriptingClass(MonoManager::kClassID), engineObject);
    EXPECT_EQ(manager.ClassIDToScriptingClass(Object::kClassID), engineObject);
    // The two directions are not symmetrical: MonoManager's ID also leads to this class through
    // the fallback, yet the class leads back only to Object's ID.
    EXPECT_EQ(manager.LookupClassID(engineObject), Object::kClassID) << "only exact matches map back";
    // Some built-in value types have pseudo IDs of their own. A class without any ID, such as
    // string, gives -1, which callers must tell apart from the valid ID 0.
    EXPECT_EQ(manager.LookupClassID(manager.GetCommonClasses().int32), kInt32PseudoClassID);
    EXPECT_EQ(manager.LookupClassID(manager.GetCommonClasses().single), kSinglePseudoClassID);
    EXPECT_EQ(manager.LookupClassID(manager.GetCommonClasses().string), -1);
}

TEST(ScriptingClassLookup, TheClassLibraryHasEveryClassTheCoreRecordNames)
{
    {
        TransferLogCapture log;
        RebindManagedClasses(GetTestMonoManager().GetCommonClasses());
        // Only complaints about the class library count as failures; engine classes missing from
        // the test library may be logged here too.
        for (const std::string& message : TransferLogCapture::Messages())
            EXPECT_EQ(message.find("mscorlib.dll"), std::string::npos) << message;
    }
    const CommonScriptingClasses& common = GetTestMonoManager().GetCommonClasses();
    const ScriptingClassPtr classes[] = {common.enumClass, common.iEnumerator, common.systemObject, common.intPtr,
        common.uInt16, common.uInt32, common.int16, common.int64, common.boolean, common.multicastDelegate,
        common.hashtable, common.arrayList, common.dateTime, common.iDictionary, common.iList, common.byteClass,
        common.charClass, common.int32, common.string, common.single, common.singleArray, common.doubleClass};
    for (ScriptingClassPtr klass : classes)
        EXPECT_NE(klass, nullptr);
    // An assertion, because the argument count is read from this method in the next line.
    ASSERT_NE(common.iEnumeratorMoveNext, nullptr);
    EXPECT_EQ(ScriptingMethodGetArgumentCount(common.iEnumeratorMoveNext), 0);
    EXPECT_NE(common.iEnumeratorCurrent, nullptr);
    EXPECT_NE(common.iDisposableDispose, nullptr);
    EXPECT_TRUE(ScriptingClassIsInterface(common.iEnumerator));
    // The subclass test also accepts implemented interfaces, not just base classes.
    EXPECT_TRUE(ScriptingClassIsSubclassOf(common.arrayList, common.iList));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(common.hashtable, common.iDictionary));
    EXPECT_TRUE(ScriptingClassIsValueType(common.dateTime));
}

TEST(ScriptingClassLookup, HierarchySearchesStopWhereTheyAreTold)
{
    ScriptingClassPtr derived = ScriptingClassFromName("", "MonoTests", "Derived");
    ScriptingClassPtr base = ScriptingClassFromName("", "MonoTests", "Base");
    ASSERT_NE(derived, nullptr);
    // A null stop class lets the search climb to the root, which is how Fire, declared by Base, is
    // found from Derived.
    ScriptingMethodPtr fire = FindMethodInHierarchy("Fire", derived, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(ScriptingMethodGetClass(fire), base);
    // The stop class is an exclusive bound: the search looks at Derived, reaches Base and ends
    // before seeing the Fire declared there.
    EXPECT_EQ(FindMethodInHierarchy("Fire", derived, base), nullptr) << "the stop class is not searched";
    EXPECT_EQ(FindMethodInHierarchy("Make", derived, nullptr), nullptr) << "open generic definition";

    EXPECT_NE(FindScriptingMethodWithFlags(derived, "Shared", kScriptingMethodStaticOnly), nullptr);
    // Found without this flag and missed with it, so Shared is inherited by Derived and not
    // declared there.
    EXPECT_EQ(FindScriptingMethodWithFlags(derived, "Shared", kScriptingMethodDeclaredOnly), nullptr);
    EXPECT_EQ(FindScriptingMethodWithFlags(nullptr, "Shared", 0), nullptr);

    ScriptingClassPtr list = managed::ClassOf<managed::List<int32_t>>();
    ScriptingClassPtr systemObject = ScriptingClassFromName("", "System", "Object");
    // The list class is generic and is passed over, which leaves its base, System.Object, as the
    // first ordinary class.
    EXPECT_EQ(SkipGenericScriptingClasses(list, nullptr), systemObject);
    EXPECT_EQ(SkipGenericScriptingClasses(list, systemObject), systemObject) << "the stop class comes first";
    // Derived is not generic, so it is returned at once and the stop class never comes into play.
    EXPECT_EQ(SkipGenericScriptingClasses(derived, base), derived);
}
