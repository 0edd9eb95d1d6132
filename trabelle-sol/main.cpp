#include <cstddef>
#include <span>

#include "common.hpp"
#include "coppie.hpp"
#include "fili.hpp"
#include "lettore-liste.hpp"
#include "trabelle-sol.hpp"

int main(int argc, char** argv) {
  return Esegui([&] {
    const NomiFile nomi = InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    const unsigned fili = FiliDisponibili();
    // The first list is read whole before the second file is opened.
    const vint V1 = CaricaVettoreInteri(nomi.NomeFile1, fili);
    const vint V2 = CaricaVettoreInteri(nomi.NomeFile2, fili);
    StampaTrabelle(V1, V2, fili);
  });
}
