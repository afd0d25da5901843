#pragma once
// What a process that opens database files itself (the embedded engine) sets up before its
// first attach.

// Makes the embedded engine usable by the current user: points FIREBIRD_LOCK at a folder this
// user can write, unless the environment already names one. Call before the first attach.
void PrepareEmbeddedEngine();
