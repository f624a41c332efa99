#pragma once

#include "Classes/PlayerOptions.h"

// The program: main's host set-up, then the application with the delegate "RadirAppController"
// until the system terminates it, which ends the process with a closing line (start-up time and
// frame rate). A bad option or data folder ends with one line on standard error and status 2.
int RadirMain(int argc, char** argv);
// The same with options already parsed (tests add life-cycle events).
int RunRadirPlayer(const PlayerOptions& options, int argc, char** argv);
