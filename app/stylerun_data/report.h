// The playtest report: one self-contained HTML page (charts inline as SVG, no script, no
// files beside it) with the level set's difficulty curve and, per level, the win rate of each
// skill profile, the energy over the track with what stands along it, where failed runs lost,
// the time to finish and the score tiles reached; with an older summary, what moved.
#pragma once

#include <string>
#include <vector>

#include "app/stylerun_data/playtest_summary.h"

namespace playtest {

// `moves` come from comparing with an older summary; `compared` says whether there was one.
std::string ReportHtml(const Summary& summary, const std::vector<Move>& moves, bool compared);

}  // namespace playtest
