#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"

constinit Box2DTunables g_Box2DTunables = kBox2DTunablesDefaults;
