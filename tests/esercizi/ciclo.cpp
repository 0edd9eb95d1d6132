// A learner's routine that never ends: it reads the moves as numbers, and
// "%d" converts nothing at a letter and consumes nothing, so that the loop
// runs for ever on any file that is not empty.
#include <cstdio>

#include "cornice.hpp"

namespace mirtalo {

std::int64_t ContaMosseValide(Mossa& /*M*/, const std::string& NomeFile) {
  std::FILE* pf = std::fopen(NomeFile.c_str(), "r");
  if (pf == nullptr) return 0;
  int numero = 0;
  std::int64_t letti = 0;
  while (std::fscanf(pf, "%d", &numero) != EOF) ++letti;
  (void)std::fclose(pf);
  return letti;
}

}  // namespace mirtalo
