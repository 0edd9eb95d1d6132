// The pair report as a nested loop over both lists, with the program's own
// reader, so that the two programs differ only in how they pair.
#include <cstdint>
#include <cstdio>
#include <span>

#include "fili.hpp"
#include "lettore-liste.hpp"
#include "trabelle-sol.hpp"

using namespace comune;
using namespace trabelle;

int main(int argc, char* argv[]) {
  return Esegui([&] {
    const NomiFile nomi = InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    const vint V1 = CaricaVettoreInteri(nomi.NomeFile1, FiliDisponibili());
    const vint V2 = CaricaVettoreInteri(nomi.NomeFile2, FiliDisponibili());
    for (std::size_t i1 = 1; i1 <= V1.size(); ++i1) {
      for (std::size_t i2 = 1; i2 <= V2.size(); ++i2) {
        if (std::int64_t{V2[i2]} == std::int64_t{V1[i1]} * V1[i1]) std::printf("(%d,%d) ", V1[i1], V2[i2]);
      }
    }
  });
}
