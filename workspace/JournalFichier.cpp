#include "workspace/JournalFichier.h"

#include "platform/UserFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace workspace {

namespace fs = std::filesystem;

std::string CheminJournal()
{
    return platform::UserStateFolder() + "/tavren/compilations.log";
}

bool AjouteAuJournal(const std::string& texte)
{
    // Builds of one batch end on several threads: one rotation at a time.
    static std::mutex verrou;
    const std::lock_guard garde(verrou);
    const fs::path chemin = CheminJournal();
    std::error_code ec;
    fs::create_directories(chemin.parent_path(), ec);
    if (const auto taille = fs::file_size(chemin, ec); !ec && taille + texte.size() > LimiteJournal)
        fs::rename(chemin, fs::path(chemin).concat(".1"), ec);

    // O_APPEND and a single write: two Tavren logging at once do not mix their entries.
    const int fd = open(chemin.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t ecrits = 0;
    while (ecrits < texte.size()) {
        const ssize_t n = write(fd, texte.data() + ecrits, texte.size() - ecrits);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        ecrits += static_cast<std::size_t>(n);
    }
    const bool complet = ecrits == texte.size();
    return close(fd) == 0 && complet;
}

} // namespace workspace
