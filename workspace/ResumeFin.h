#pragma once
// What the desktop is told when a build ends while Tavren's window is not in front: one
// line that says the outcome ("Tour.bgl : Créé et Copié"), and for a failure its cause
// and its first located finding.
#include "workspace/JournalCompilations.h"

#include <optional>
#include <string>

namespace workspace {

struct ResumeFin {
    std::string resume;
    std::string detail;
};

// Nothing for a cancelled build (the user stopped it) or one without a source.
std::optional<ResumeFin> ResumeDe(const Compilation& c);

} // namespace workspace
