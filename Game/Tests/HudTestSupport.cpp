/*
 * Stands in for the animator's natives with functions that record what scripts ask of them, and
 * sets up the canvas and animators that display tests run on. The natives ignore which animator
 * called, so the maps and the game log hold one state shared by all animators in the process. A
 * test's calls on a wrapped animator pass through the registered natives into that state, where
 * its checks read them back.
 */
#include "Game/Tests/HudTestSupport.h"

#include "Game/Tests/GameTestScripts.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

#include <sstream>

namespace GameTests
{
namespace
{
std::string Flag(bool value)
{
    return value ? "1" : "0";
}

// Uses the same managed string hash as AnimatorHash, so an id a script computes matches the key a
// test looks up. A null name hashes to 0.
int32_t StringToHashNative(managed::String* name)
{
    return name != nullptr ? name->GetHashCode() : 0;
}

bool GetBoolNative(RadirEngine::Animator*, int32_t id)
{
    // Indexing adds a missing id as false, so a bool that was never set reads false.
    return AnimatorBools()[id];
}

void SetBoolIDNative(RadirEngine::Animator*, int32_t id, bool value)
{
    AnimatorBools()[id] = value;
    // Logged even when the value is unchanged, so a test can tell a repeated set from a skipped
    // one.
    GameLog().push_back("bool:" + std::to_string(id) + ":" + Flag(value));
}

// Leaves only a log entry: a bool set by name does not change what GetBoolNative returns for its
// hash.
void SetBoolStringNative(RadirEngine::Animator*, managed::String* name, bool value)
{
    GameLog().push_back("bool:" + (name != nullptr ? name->ToUTF8() : std::string("null")) + ":" + Flag(value));
}

// Writes no log entry, so a test sees the last value for each id but not how often it was set.
void SetFloatIDNative(RadirEngine::Animator*, int32_t id, float value)
{
    AnimatorFloats()[id] = value;
}

void SetTriggerIDNative(RadirEngine::Animator*, int32_t id)
{
    GameLog().push_back("trigger:" + std::to_string(id));
}

void SetLayerWeightNative(RadirEngine::Animator*, int32_t layer, float weight)
{
    AnimatorLayerWeights()[layer] = weight;
}

void UpdateNative(RadirEngine::Animator*, float seconds)
{
    // Stream formatting drops trailing zeros: 0.5 is noted as "update:0.5", where std::to_string
    // would give "0.500000".
    std::ostringstream entry;
    entry << "update:" << seconds;
    GameLog().push_back(entry.str());
}
} // namespace

void RegisterAnimatorRecorders()
{
    // The static's initializer runs on the first call only, so calling this from each SetUp adds
    // the entries once.
    static const bool registered = []
    {
        using managed::InternalCalls::Add;
        Add("RadirEngine.Animator::StringToHash(System.String)", reinterpret_cast<const void*>(&StringToHashNative));
        Add("RadirEngine.Animator::GetBoolID(System.Int32)", reinterpret_cast<const void*>(&GetBoolNative));
        Add("RadirEngine.Animator::SetBoolID(System.Int32,System.Boolean)",
            reinterpret_cast<const void*>(&SetBoolIDNative));
        Add("RadirEngine.Animator::SetBoolString(System.String,System.Boolean)",
            reinterpret_cast<const void*>(&SetBoolStringNative));
        Add("RadirEngine.Animator::Update(System.Single)", reinterpret_cast<const void*>(&UpdateNative));
        Add("RadirEngine.Animator::SetFloatID(System.Int32,System.Single)",
            reinterpret_cast<const void*>(&SetFloatIDNative));
        Add("RadirEngine.Animator::SetTriggerID(System.Int32)", reinterpret_cast<const void*>(&SetTriggerIDNative));
        Add("RadirEngine.Animator::SetLayerWeight(System.Int32,System.Single)",
            reinterpret_cast<const void*>(&SetLayerWeightNative));
        return true;
    }();
    (void)registered;
}

// Copies the holder's instance id and native pointer at the time of the call, so the result refers
// to the same native object as the holder.
RadirEngine::Animator* AnimatorOver(RadirEngine::Component* holder)
{
    auto* animator = static_cast<RadirEngine::Animator*>(managed::NewObject(managed::ClassOf<RadirEngine::Animator>()));
    animator->instanceID = holder->instanceID;
    animator->cachedPtr = holder->cachedPtr;
    return animator;
}

int32_t AnimatorHash(const char* name)
{
    return managed::String::NewFromUTF8(name)->GetHashCode();
}

std::map<int32_t, bool>& AnimatorBools()
{
    static std::map<int32_t, bool> bools;
    return bools;
}

std::map<int32_t, float>& AnimatorFloats()
{
    static std::map<int32_t, float> floats;
    return floats;
}

std::map<int32_t, float>& AnimatorLayerWeights()
{
    static std::map<int32_t, float> weights;
    return weights;
}

void HudTest::SetUp()
{
    ProgressTest::SetUp();
    RegisterEffectRecorders();
    RegisterAnimatorRecorders();
    // The map outlives each test; a bool left true by one would otherwise be read by the next.
    AnimatorBools().clear();
    // The driver starts from empty hooks: the canvases' rebuild step joins its frames again.
    ::UI::InitializeCanvasManager();
    m_Canvas = CreateGameObject("hud canvas", "RectTransform", nullptr);
    // Tracked through its script wrapper, so the canvas goes at the end of the test like objects
    // made by script code.
    Track(Wrapper<RadirEngine::GameObject>(*m_Canvas));
    CoreString error;
    auto* canvas = static_cast<::UI::Canvas*>(AddComponentByName(*m_Canvas, "Canvas", &error));
    EXPECT_NE(canvas, nullptr) << error.c_str();
    if (canvas != nullptr)
    {
        // The mode is changed while the canvas is off, so that it is enabled with the overlay mode
        // already in place.
        canvas->SetEnabled(false);
        canvas->SetRenderMode(::UI::Overlay);
        canvas->SetEnabled(true);
    }
}

// The element is not tracked itself; it hangs under the canvas, which is. SetUp must have made
// that canvas first.
RadirEngine::GameObject* HudTest::NewUiObject(const char* name)
{
    Radir::GameObject* made = CreateGameObject(name, "RectTransform", "CanvasRenderer", nullptr);
    made->GetTransform()->SetParent(m_Canvas->GetTransform());
    return Wrapper<RadirEngine::GameObject>(*made);
}

void HudTest::TearDown()
{
    // The scale is global and tests may stop the game with 0, so it is restored before the base
    // class tears down.
    RadirEngine::Time::set_timeScale(1.0f);
    ProgressTest::TearDown();
}

RadirEngine::Animator* HudTest::NewAnimator(const char* name)
{
    // The transform serves as holder because every game object has one, so nothing needs adding to
    // the new object.
    return AnimatorOver(NewGameObject(name)->get_transform());
}

void HudTest::RealFrames(int count, double seconds)
{
    for (int i = 0; i < count; ++i)
        m_Frames->Frame(seconds);
}

std::vector<std::string> HudTest::LoggedWith(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& entry : GameLog())
    {
        // Searching backwards from position 0 can match only at the start: "bool:" finds
        // "bool:7:1" but not an entry holding it further in.
        if (entry.rfind(prefix, 0) == 0)
            found.push_back(entry);
    }
    return found;
}
} // namespace GameTests
