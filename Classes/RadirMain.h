#pragma once

#include "Classes/PlayerOptions.h"

// The program: main's host set-up, then the application with the delegate "RadirAppController"
// until the system terminates it, and a closing line with the start-up time and the frame rate.
// A bad option or data folder ends with one line on standard error and status 2.
int RadirMain(int argc, char** argv);
// The same with options already parsed (tests add life-cycle events).
int RunRadirPlayer(const PlayerOptions& options, int argc, char** argv);
