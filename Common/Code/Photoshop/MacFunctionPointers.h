#pragma once

// Function pointers taken from the editor's records, made directly callable. On this system every
// pointer already is, so nothing is made and nothing needs releasing.

// The callable form of a procedure pointer from an editor record. Never fails.
void* CarbonFPtrToMachOFPtr(void const* pointer);
// Releases what CarbonFPtrToMachOFPtr made for the pointer at that address. Never fails.
void DisposeFPtr(void** pointer);
