#pragma once
// The order of a batch's builds: in the order given, at most one at a time in each
// source folder (the compiler writes its .bgl beside its source, and may write other
// files there too), the next one as soon as its folder is free.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace console {

class Ordonnanceur {
public:
    // One folder key per build, in the order given; equal keys name the same folder.
    explicit Ordonnanceur(std::vector<std::string> dossiers);

    // The first build not started whose folder is free, now started; nothing when
    // every build left waits for a folder (or none is left).
    std::optional<std::size_t> Suivant();
    // That build is over: its folder is free again.
    void Termine(std::size_t build);
    // The builds never started, in order.
    std::vector<std::size_t> NonCommences() const;

private:
    std::vector<std::string> dossiers_;
    std::vector<bool> commence_;
    std::vector<std::string> occupes_;
};

} // namespace console
