#pragma once
// Thread priorities, as SetThreadPriority gives them.

namespace platform {

// The calling thread below normal priority (THREAD_PRIORITY_BELOW_NORMAL), for work in
// the background that must not hold up the window's thread: on POSIX its nice value
// set 5 above the process's, so that against a normal thread it gets about a quarter of
// a processor and never none. Setting it again changes nothing. False when the system
// refuses; the thread then runs as before.
bool SetCurrentThreadBelowNormal();

} // namespace platform
