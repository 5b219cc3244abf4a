#pragma once
// What a running compiler writes, read from its pipe as it comes, keeping the last
// part only so that a compiler that writes without end cannot exhaust memory.
#include <cstddef>

namespace platform {
class Process;
}
#include <string>
#include <string_view>

namespace workspace {

class SortieCompilateur {
public:
    // How much of the output is kept: the last bytes written.
    static constexpr std::size_t Limite = 1024 * 1024;

    // Reads what the program's captured output holds now, up to a few MiB so the window
    // gets its turn again. Returns false once the output is at its end (or broken):
    // stop watching it.
    bool Lit(platform::Process& programme);

    // Adds bytes as if read.
    void Ajoute(std::string_view octets);

    // The output kept, as UTF-8 text with '\n' line ends: each line read as UTF-8 when
    // it is valid, else as Windows-1252 (what a Windows console program writes into a
    // pipe). When earlier output was dropped, the text starts at a line's beginning.
    std::string Texte() const;

    // Earlier output was dropped to keep the last Limite bytes.
    bool Tronquee() const { return tronquee_ || octets_.size() > Limite; }

    // How many bytes were read in all, dropped ones included: a sign of life.
    std::size_t Recus() const { return recus_; }

private:
    std::string octets_;
    std::size_t recus_ = 0;
    bool tronquee_ = false;
};

} // namespace workspace
