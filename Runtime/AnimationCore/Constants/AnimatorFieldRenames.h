#pragma once

// Enters the former field names of the compiled controller and avatar records into the
// type-tree reader's rename registry, once, at class registration.
void RegisterAnimatorFieldRenames();
