// The check itself: every case through the solution build and the exercise
// build, one line each, then the summary.
#pragma once

#include <vector>

#include "casi.hpp"
#include "richiesta.hpp"

namespace verifica {

// Writes each case's file in a scratch directory of its own (removed when
// the check ends, however it ends), takes the solution's count on it as the
// expected one, runs the exercise build on it within the limit (shortened
// once a run has been stopped at it) and prints the case's line on standard
// output as soon as it is judged. A failed case's file is left in the
// request's folder; a case whose count is wrong is followed by the line of
// the word on which the counts part and by the line of the smallest part of
// its file found on which they still differ, which is left there too. Last
// the summary. True when every case passed.
bool EsaminaEsercizio(const std::vector<Caso>& casi, const Richiesta& richiesta);

}  // namespace verifica
