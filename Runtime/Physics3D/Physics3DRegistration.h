#pragma once

// What a program calls to have 3D physics: once, before the engine starts. The manager's class
// initializer starts the kit; the abstract Collider and Rigidbody join the class list.
void RegisterPhysics3D();
