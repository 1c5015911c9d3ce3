#pragma once

// How the program's heap hands memory back. Captures make images of tens of megabytes on the
// grab thread and free them on the main thread or a worker; with glibc's defaults each thread's
// arena keeps what it once held, and the adaptive mmap threshold soon puts such images in those
// arenas, so a program that took sixty captures stays hundreds of megabytes large.
namespace Platform::Memory {

// Once, first thing in main: large blocks always get their own mapping (returned on free) and
// at most a few arenas exist.
void tuneAllocator();
// After something large closed (an editor): returns the free pages of every arena to the system.
void giveBack();

} // namespace Platform::Memory
