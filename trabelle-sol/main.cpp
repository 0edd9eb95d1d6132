#include <cstddef>
#include <span>

#include "common.hpp"
#include "coppie.hpp"
#include "lettore-liste.hpp"
#include "trabelle-sol.hpp"

int main(int argc, char** argv) {
  return Esegui([&] {
    const NomiFile nomi = InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    // The first list is read whole before the second file is opened.
    const vint V1 = CaricaVettoreInteri(nomi.NomeFile1);
    const vint V2 = CaricaVettoreInteri(nomi.NomeFile2);
    StampaTrabelle(V1, V2);
  });
}
