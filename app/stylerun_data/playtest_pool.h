// The playtest's workers: each run is played in a process of its own, forked from the tool,
// up to a given number at once. The game keeps process-wide state that is not made for two
// sessions at a time (the object handle table, the routine frame pool, the clone map of
// instantiation, the class-wide state of a few game components, the log sink), so a process
// is what keeps two runs apart; a fresh one per run also means no run sees what the one
// before it left behind, and a run that crashes costs only its own record.
#pragma once

#include <cstdio>
#include <vector>

#include "app/stylerun_data/playtest_run.h"

namespace playtest {

// Plays every run, `workers` at a time, drawing a progress bar on `progress` (null: none);
// the records come back in the order of `plans`. A worker that dies leaves a record whose
// result is "error", saying how it died.
std::vector<RunRecord> PlayAll(const std::vector<RunPlan>& plans, int workers, std::FILE* progress);

}  // namespace playtest
