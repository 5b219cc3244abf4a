#pragma once
// How a picker model tells the view over it that its contents changed. The models call
// these on the thread that changed them; a model without a listener just changes.

namespace controls {

class ModelListener {
public:
    virtual ~ModelListener() = default;
    // The entries (or the drive shown) are about to be replaced / have been replaced.
    virtual void AboutToReset() {}
    virtual void Reset() {}
    // The program (not the user) selected an entry, or cleared the selection.
    virtual void SelectionSetByProgram() {}
    // The same folder was read again: the entries are about to be replaced / have been
    // replaced, and a selection the model kept is already set. A view keeps where it
    // stands; by default this is a reset.
    virtual void AboutToRefresh() { AboutToReset(); }
    virtual void Refreshed() { Reset(); }
};

} // namespace controls
