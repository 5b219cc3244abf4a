#pragma once
// The queue of the rebuilds of one source: never two of its builds at once, never a save
// lost. A save while no build runs starts one; saves while one runs are kept as one more
// build after it, however many came, since that build reads the last bytes anyway.
namespace workspace {

class FileRecompilation {
public:
    // A build is asked for (a save, or the first build): true when it is to start now,
    // and it then runs until Termine(); false when one runs already.
    bool Demande();
    // The build under way has ended: true when the one kept is to start now (and runs
    // until the next Termine()).
    bool Termine();

    bool EnCours() const { return enCours_; }
    bool EnAttente() const { return enAttente_; }

private:
    bool enCours_ = false;
    bool enAttente_ = false;
};

} // namespace workspace
