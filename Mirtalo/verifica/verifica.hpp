// The check itself: every case through the solution build and the exercise
// build, one line each, then the summary.
#pragma once

#include <vector>

#include "casi.hpp"
#include "richiesta.hpp"

namespace verifica {

// Writes each case's file in a scratch directory of its own (removed when
// the check ends, however it ends), takes the solution's count on it as the
// expected one, runs the exercise build on it within the limit and prints
// the case's line on standard output as soon as it is judged; a case whose
// count is wrong is followed by a line with the smallest part of its file
// found on which the counts still differ. Last the summary. True when every
// case passed.
bool Verifica(const std::vector<Caso>& casi, const Richiesta& richiesta);

}  // namespace verifica
