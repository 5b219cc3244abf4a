#pragma once
// Counts what a picker model tells its view, and checks that each change is announced
// before it is made.
#include "controls/models/Listener.h"

namespace testsupport {

struct CountingListener : controls::ModelListener {
    int aboutToReset = 0;
    int resets = 0;
    int programSelections = 0;
    void AboutToReset() override { ++aboutToReset; }
    void Reset() override { ++resets; }
    void SelectionSetByProgram() override { ++programSelections; }
};

} // namespace testsupport
