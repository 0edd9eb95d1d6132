// A learner's routine that counts lines for moves: one move per line
// break, whatever the line holds.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "cornice.hpp"

namespace mirtalo {

std::int64_t ContaMosseValide(Mossa& /*M*/, const std::string& NomeFile) {
  std::ifstream f(NomeFile, std::ios::binary);
  return std::count(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>(), '\n');
}

}  // namespace mirtalo
