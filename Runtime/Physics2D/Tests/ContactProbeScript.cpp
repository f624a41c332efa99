/*
 * Writes a note into one shared log for each 2D physics message the script receives, so a test can
 * compare what arrived and in which order. Every handler goes through NoteProbeMessage, and the
 * three collision handlers first store their argument in s_LastCollision. The class table at the
 * end registers the handlers by name with the scripting runtime, and kPhysics2DTestImage is built
 * from that class.
 */
#include "Runtime/Physics2D/Tests/ContactProbeScript.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/GameObject.h"

namespace
{
void NoteProbeMessage(ContactProbe& probe, const char* message)
{
    managed::String* name = probe.get_gameObject()->get_name();
    // A null name becomes an empty string, so the entry still keeps its colon, as in
    // ":OnTriggerExit2D".
    ContactProbe::Log().push_back((name != nullptr ? name->ToUTF8() : std::string()) + ":" + message);
}
} // namespace

std::vector<std::string>& ContactProbe::Log()
{
    static std::vector<std::string> log;
    return log;
}

void ContactProbe::OnCollisionEnter2D(RadirEngine::Collision2D* collision)
{
    // Enter, stay and exit all overwrite this pointer; trigger and joint messages leave it as it
    // was.
    s_LastCollision = collision;
    NoteProbeMessage(*this, "OnCollisionEnter2D");
}

void ContactProbe::OnCollisionStay2D(RadirEngine::Collision2D* collision)
{
    s_LastCollision = collision;
    NoteProbeMessage(*this, "OnCollisionStay2D");
}

void ContactProbe::OnCollisionExit2D(RadirEngine::Collision2D* collision)
{
    s_LastCollision = collision;
    NoteProbeMessage(*this, "OnCollisionExit2D");
}

void ContactProbe::OnTriggerEnter2D(RadirEngine::Collider2D*)
{
    NoteProbeMessage(*this, "OnTriggerEnter2D");
}

void ContactProbe::OnTriggerStay2D(RadirEngine::Collider2D*)
{
    NoteProbeMessage(*this, "OnTriggerStay2D");
}

void ContactProbe::OnTriggerExit2D(RadirEngine::Collider2D*)
{
    NoteProbeMessage(*this, "OnTriggerExit2D");
}

void ContactProbe::OnJointBreak2D(RadirEngine::Joint2D*)
{
    NoteProbeMessage(*this, "OnJointBreak2D");
}

RADIR_MANAGED_CLASS(ContactProbe, RadirEngine::MonoBehaviour, "", "ContactProbe")
{
    RADIR_METHOD(OnCollisionEnter2D);
    RADIR_METHOD(OnCollisionStay2D);
    RADIR_METHOD(OnCollisionExit2D);
    RADIR_METHOD(OnTriggerEnter2D);
    RADIR_METHOD(OnTriggerStay2D);
    RADIR_METHOD(OnTriggerExit2D);
    RADIR_METHOD(OnJointBreak2D);
}

const managed::ImageDefinition kPhysics2DTestImage = managed::MakeImageDefinition<ContactProbe>("Physics2DTests.dll");
