// RadirPlayer [--frames N] [--data FOLDER] [--real-time] [--touches FILE]
//
// The player program: starts the engine on a bundle's player data folder the way the device
// does and runs N display-link frames (300 by default), fast-forwarded unless --real-time,
// with the touches of a touch script when one is given.

#include "Classes/RadirMain.h"
#include "Platform/System/ProcessHeap.h"

int main(int argc, char** argv)
{
    // Here, not in RadirMain: the host's tests run that in their own processes, with argv of
    // their own making.
    RestartWithHeapOnLargePages(argv);
    return RadirMain(argc, argv);
}
