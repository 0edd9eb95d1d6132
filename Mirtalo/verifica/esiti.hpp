// The checker's exit statuses and the failures that stop it before its
// summary: the ones that say the check itself could not be made.
#pragma once

#include <string>

#include "common.hpp"

namespace verifica {

// Every case passed.
inline constexpr int ESITO_SUPERATI = 0;
// At least one case failed: the learner's routine is not right yet.
inline constexpr int ESITO_FALLITI = 1;
// The check could not be made (command line, scratch directory, the folder
// of the failed cases, a program that cannot be started, a solution that
// gives no count). Kept apart from ESITO_FALLITI so that a broken checker
// is never taken for a wrong routine.
inline constexpr int ESITO_IMPOSSIBILE = 2;

inline comune::Failure Impossibile(const std::string& messaggio) { return {ESITO_IMPOSSIBILE, messaggio + "!\n"}; }

}  // namespace verifica
