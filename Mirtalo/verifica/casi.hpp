// The graded cases of the exercise: each is a small move file with a name
// and a one-line description of what it exercises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace verifica {

struct Caso {
  std::string nome;         // also its file's name, with ".txt", in the scratch directory
  std::string descrizione;  // one line, in Italian
  std::string contenuto;    // the move file's bytes
};

// The table, in the order the cases run: each rule of the move format on its
// own first, then a large random file that mixes them all.
std::vector<Caso> CasiEsercizio();

// `mosse` random tokens drawn from `seme`, valid moves and not, separated by
// runs of every kind of whitespace; the text ends inside its last token.
std::string MosseCasuali(std::uint32_t seme, std::size_t mosse);

}  // namespace verifica
