#pragma once

// Adds the classes the sample data is made of to the class registry (their registration
// records, not their start-up callbacks): the global managers, the scene classes and the assets.
// Classes already registered are left alone. Object::BuildClassRegistry must follow.
void RegisterSampleDataClasses();
// Whether every one of those classes is in the registry.
bool AreSampleDataClassesRegistered();
