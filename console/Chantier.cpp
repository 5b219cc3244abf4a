#include "console/Chantier.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace console {

Chantier::Chantier()
{
    if (::pipe2(tube_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "impossible de créer un tube");
}

Chantier::~Chantier()
{
    for (auto& [index, fil] : fils_)
        fil.join();
    ::close(tube_[0]);
    ::close(tube_[1]);
}

std::vector<std::pair<std::size_t, Bilan>> Chantier::Attend(int aussi)
{
    pollfd p[2] = {{tube_[0], POLLIN, 0}, {aussi, POLLIN, 0}};
    for (;;) {
        {
            const std::lock_guard garde(verrou_);
            if (!finis_.empty())
                break;
        }
        if (::poll(p, 2, -1) > 0 && p[1].revents)
            break;
    }
    char vide[64];
    while (::read(tube_[0], vide, sizeof vide) > 0) {
    }
    std::vector<std::pair<std::size_t, Bilan>> finis;
    {
        const std::lock_guard garde(verrou_);
        finis.swap(finis_);
    }
    enCours_ -= finis.size();
    for (const auto& fin : finis) {
        if (const auto fil = fils_.find(fin.first); fil != fils_.end()) {
            fil->second.join();
            fils_.erase(fil);
        }
    }
    return finis;
}

void Chantier::Fin(std::size_t index, Bilan bilan)
{
    {
        const std::lock_guard garde(verrou_);
        finis_.emplace_back(index, std::move(bilan));
    }
    const char octet = 1;
    [[maybe_unused]] const ssize_t n = ::write(tube_[1], &octet, 1);
}

} // namespace console
