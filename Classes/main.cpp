#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Version.h"

int main(int /*argc*/, char** /*argv*/)
{
    PrintToConsole("Initialize engine version: %s\n", kRadirVersionWithRevision);
    return 0;
}
