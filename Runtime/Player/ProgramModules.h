#pragma once

// Libraries above the player (audio and the ones after it) cannot be named by the engine's class
// list or its list of built-in modules. The program (the headless driver, the host's main) hands
// each library's two registration functions in here before start-up; the engine runs the class
// functions with its own class list and the module functions with its built-in modules, in the
// order they were added. Adding a function twice keeps the first.
//
// Main thread, before InitializeEngine; no lock.
using ProgramRegistrationFunction = void (*)();

void AddProgramClassRegistration(ProgramRegistrationFunction registerClasses);
void AddProgramModuleRegistration(ProgramRegistrationFunction registerModule);

// Called by RegisterEngineClasses and RegisterBuiltInModules.
void RunProgramClassRegistrations();
void RunProgramModuleRegistrations();
