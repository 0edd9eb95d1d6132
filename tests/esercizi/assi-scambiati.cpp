// A learner's routine right in all but one thing: its board-edge test
// swaps the axes, bounding the column on the side the row goes toward and
// the row on the side the column goes toward. On a move whose column and
// row go the same way it cannot be told apart.
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "cornice.hpp"

namespace mirtalo {

using namespace comune;

namespace {

bool Valida(const signed char* p) {
  const int c1 = p[0] - 'A' + 1, r1 = p[1] - '1' + 1, c2 = p[3] - 'A' + 1, r2 = p[4] - '1' + 1;
  const int passo = std::abs(c2 - c1);
  return passo == std::abs(r2 - r1) && passo >= 1 && passo <= 7 && (r2 > r1 ? c2 <= 8 : c2 > 0) &&
         (c2 > c1 ? r2 <= 8 : r2 > 0);
}

}  // namespace

std::int64_t ContaMosseValide(Mossa& /*M*/, const std::string& NomeFile) {
  std::FILE* pf = std::fopen(NomeFile.c_str(), "rb");
  if (pf == nullptr) return 0;
  std::int64_t valide = 0;
  signed char parola[5] = {};
  int n = 0;
  for (int c = std::getc(pf);; c = std::getc(pf)) {
    if (c == EOF || std::isspace(c) != 0) {
      if (n >= 5 && Valida(parola)) ++valide;
      n = 0;
      if (c == EOF) break;
    } else if (n < 5) {
      parola[n++] = static_cast<signed char>(c);
    }
  }
  (void)std::fclose(pf);
  return valide;
}

}  // namespace mirtalo
