#include "platform/Threads.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

bool SetCurrentThreadBelowNormal()
{
    // On Linux each thread has its own nice value, named by its kernel id; "normal" is
    // the process's main thread's, so that setting it twice changes nothing more.
    errno = 0;
    const int normal = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    if (normal == -1 && errno != 0)
        return false;
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    return ::setpriority(PRIO_PROCESS, thread, normal + 5) == 0;
}

} // namespace platform
