#pragma once
// The builds of a batch under way, all stepped on the calling thread: one wait watches
// every compiler's end and output and the batch's interruption, and the first check due
// ends it.
#include "console/Travail.h"
#include "platform/Waitable.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace console {

class Chantier {
public:
    // Builds started and not yet returned by Attend.
    std::size_t EnCours() const { return travaux_.size(); }

    // Starts `travail`'s build under `index`. One that ends at once (a copy failed, no
    // compiler) comes back from the next Attend.
    void Lance(std::size_t index, std::unique_ptr<Travail> travail);

    // Steps the builds until one or more have ended, and returns them with their index.
    // When `interruption` (NoWaitable: none) is ready, every build under way is
    // cancelled first: their compilers are ended, nothing more is copied.
    std::vector<std::pair<std::size_t, Bilan>> Attend(platform::Waitable interruption);

    // As Attend, and also back, with or without a build ended, once one of `veilles` is
    // ready (its index then in `prete`, else nothing there) or `echeance` has come; with
    // no build under way it waits for those alone. An interruption with no build under
    // way comes back at once.
    std::vector<std::pair<std::size_t, Bilan>> Attend(platform::Waitable interruption,
                                                      std::span<const platform::Waitable> veilles,
                                                      workspace::ActionExecuter::Horloge::time_point echeance,
                                                      std::optional<std::size_t>& prete);

    // Cancels every build under way; they come back from the next Attend.
    void AnnuleTout();

private:
    // The builds that have ended, taken out.
    std::vector<std::pair<std::size_t, Bilan>> Finis();

    std::map<std::size_t, std::unique_ptr<Travail>> travaux_;
};

} // namespace console
