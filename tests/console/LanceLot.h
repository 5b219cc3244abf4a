#pragma once
// The batch's own entry (tavren_lot, built beside the console's tests) started as a user
// starts `tavren`, its standard output and error on the descriptors given.
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <utility>
#include <sys/types.h>
#include <unistd.h> // environ
#include <vector>

namespace testsupport {

// The process, or -1 when it could not be started.
inline pid_t LanceLot(std::vector<std::string> ligne, int sortie, int erreurs)
{
    ligne.insert(ligne.begin(), TAVREN_LOT);
    std::vector<char*> argv;
    for (std::string& mot : ligne)
        argv.push_back(mot.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sortie, 1);
    posix_spawn_file_actions_adddup2(&actions, erreurs, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, TAVREN_LOT, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The same, standard output and error written into these files (made or emptied).
inline pid_t LanceLot(std::vector<std::string> ligne, const std::string& sortie, const std::string& erreurs)
{
    const int out = ::open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = out >= 0 && err >= 0 ? LanceLot(std::move(ligne), out, err) : -1;
    if (out >= 0)
        ::close(out);
    if (err >= 0)
        ::close(err);
    return pid;
}

} // namespace testsupport
