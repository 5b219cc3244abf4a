#include "console/Interruption.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace console {

namespace {

constexpr int Signaux[3] = {SIGINT, SIGTERM, SIGHUP};

// The handler's whole world: async-signal-safe writes only.
int tube[2] = {-1, -1};
// Read by the batch's threads as well: a lock-free atomic, safe in a handler too.
std::atomic<int> recu{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void Note(int signal)
{
    const int errnoAvant = errno;
    int aucun = 0;
    recu.compare_exchange_strong(aucun, signal);
    const char octet = 1;
    // A full pipe is readable already, which is all the waits need.
    [[maybe_unused]] const ssize_t n = ::write(tube[1], &octet, 1);
    errno = errnoAvant;
}

} // namespace

Interruption::Interruption()
{
    recu.store(0);
    if (::pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0) {
        tube[0] = tube[1] = -1;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        struct sigaction action {};
        action.sa_handler = Note;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        if (::sigaction(Signaux[i], nullptr, &avant_[i]) != 0 || avant_[i].sa_handler == SIG_IGN)
            continue;
        installe_[i] = ::sigaction(Signaux[i], &action, nullptr) == 0;
    }
}

Interruption::~Interruption()
{
    for (int i = 0; i < 3; ++i)
        if (installe_[i])
            ::sigaction(Signaux[i], &avant_[i], nullptr);
    for (int& fd : tube) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

int Interruption::Descripteur() const { return tube[0]; }

int Interruption::Signal() const { return recu.load(); }

void Interruption::Reemet()
{
    const int signal = recu.load();
    if (signal == 0)
        return;
    struct sigaction parDefaut {};
    parDefaut.sa_handler = SIG_DFL;
    sigemptyset(&parDefaut.sa_mask);
    ::sigaction(signal, &parDefaut, nullptr);
    sigset_t seul;
    sigemptyset(&seul);
    sigaddset(&seul, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &seul, nullptr);
    ::raise(signal);
}

} // namespace console
