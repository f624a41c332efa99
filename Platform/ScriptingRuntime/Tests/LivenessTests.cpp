/*
 * These tests build small graphs of managed objects, run a LivenessWalk filtered to Animal over
 * them, and compare what the callback received with the expected objects. A walk goes through
 * Begin, then one or more FromRoot or FromStatics calls, then End, and results are checked after
 * End. Collect reaches the test's Reports through the user data pointer, while the stop and start
 * callbacks take no argument and so write to the shared s_events.
 */
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Liveness.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace RuntimeTests;
using managed::ClassOf;
using managed::LivenessWalk;
using managed::Object;

namespace
{
struct Reports
{
    // The size of each callback call in order, so a test can check the maximum given to Begin.
    std::vector<int> batches;
    std::set<Object*> objects;
};

// Shared by the captureless lambdas of the statics test, which clears it before the walk.
std::vector<const char*> s_events;

void Collect(Object** objects, int count, void* userData)
{
    auto* reports = static_cast<Reports*>(userData);
    reports->batches.push_back(count);
    // insert().second is false for an object already in the set, so a repeat fails whether it
    // comes in the same batch or a later one.
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(reports->objects.insert(objects[i]).second) << "each object is reported once";
}

class ManagedLivenessTest : public testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }

    template<class T> static T* New() { return static_cast<T*>(managed::Heap::AllocateObject(ClassOf<T>())); }
};
} // namespace

TEST_F(ManagedLivenessTest, ReportsFilterClassObjectsReachableThroughEveryKindOfReference)
{
    Animal* root = New<Animal>();
    Dog* viaField = New<Dog>();
    Puppy* viaArray = New<Puppy>();
    Animal* viaList = New<Animal>();
    Animal* unreachable = New<Animal>();
    Tracked* notAnimal = New<Tracked>();
    Animal* viaValueInArray = New<Animal>();

    root->friendAnimal = viaField;
    viaField->friendAnimal = root; // a cycle
    root->belongings = managed::ArrayOf<Object*>::New(3);
    root->belongings->SetRef(0, viaArray);
    root->belongings->SetRef(1, notAnimal);
    // The label array is not an Animal itself, yet the walk must pass through it: root,
    // belongings[2], labels[1].text, then the animal.
    auto* labels = managed::ArrayOf<Label>::New(2);
    root->belongings->SetRef(2, labels);
    root->pack = managed::List<Animal*>::New();
    root->pack->Add(viaList);
    // A reference inside a value type inside an array: a string holding nothing, and a boxed
    // animal as the text stands in for "any object" at that slot.
    labels->Data()[1].text = reinterpret_cast<managed::String*>(viaValueInArray);

    Reports reports;
    // The maximum of 100 is well above the five objects expected, so batching plays no part here.
    LivenessWalk* walk = LivenessWalk::Begin(ClassOf<Animal>(), 100, &Collect, &reports, nullptr, nullptr);
    walk->FromRoot(root);
    LivenessWalk::End(walk);

    // Dog and Puppy pass the Animal filter as derived classes. Comparing the whole set also proves
    // that notAnimal, which is reachable through belongings[1], was filtered out.
    std::set<Object*> expected {root, viaField, viaArray, viaList, viaValueInArray};
    EXPECT_EQ(reports.objects, expected);
    EXPECT_EQ(reports.objects.count(unreachable), 0u);
}

TEST_F(ManagedLivenessTest, StaticsAreRootsAndBatchesRespectTheMaximum)
{
    Animal* keeper = New<Animal>();
    Animal* chain = keeper;
    // Six links after keeper make a chain of seven animals, of which the static field holds only
    // the first.
    for (int i = 0; i < 6; ++i)
    {
        chain->friendAnimal = New<Animal>();
        chain = chain->friendAnimal;
    }
    Animal::s_keeper = keeper;
    Animal* labelled = New<Animal>();
    Animal::s_label.text = reinterpret_cast<managed::String*>(labelled);

    Reports reports;
    s_events.clear();
    LivenessWalk* walk = LivenessWalk::Begin(
        ClassOf<Animal>(), 3, &Collect, &reports, [] { s_events.push_back("stopped"); },
        [] { s_events.push_back("started"); });
    walk->FromStatics();
    LivenessWalk::End(walk);
    // Both statics outlive the test, so they are cleared to stop these animals from being roots
    // afterwards.
    Animal::s_keeper = nullptr;
    Animal::s_label.text = nullptr;

    // Seven animals in the chain plus labelled, which hangs on a static value type's reference
    // field, make eight. At three per batch that takes at least three callbacks.
    EXPECT_EQ(reports.objects.size(), 8u);
    EXPECT_TRUE(reports.objects.count(labelled));
    for (int count : reports.batches)
        EXPECT_LE(count, 3);
    EXPECT_EQ(s_events, (std::vector<const char*> {"stopped", "started"}));
}

TEST_F(ManagedLivenessTest, NullAndForeignReferencesAreSkipped)
{
    Animal* root = New<Animal>();
    // The address of a native static variable lies outside the managed heap, so the walk must
    // recognise it as foreign without treating it as an object.
    static int notManaged = 0;
    root->friendAnimal = reinterpret_cast<Animal*>(&notManaged);
    Reports reports;
    LivenessWalk* walk = LivenessWalk::Begin(ClassOf<Animal>(), 0, &Collect, &reports, nullptr, nullptr);
    walk->FromRoot(nullptr);
    walk->FromRoot(root);
    LivenessWalk::End(walk);
    EXPECT_EQ(reports.objects, std::set<Object*> {root});
}
