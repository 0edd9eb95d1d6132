/*
 * Checks the command line, loads the two integer lists, then reports the pairs whose second value
 * is the square of the first.
 */
#include <cstddef>
#include <span>

#include "common.hpp"
#include "coppie.hpp"
#include "fili.hpp"
#include "lettore-liste.hpp"
#include "trabelle-sol.hpp"

int main(int argc, char** argv) {
  return comune::Esegui([&] {
    // A wrong argument count throws here, before either list is opened.
    const trabelle::NomiFile nomi =
        trabelle::InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    const unsigned fili = comune::FiliDisponibili();
    // The first list is read whole before the second file is opened.
    const comune::vint V1 = trabelle::CaricaVettoreInteri(nomi.NomeFile1, fili);
    const comune::vint V2 = trabelle::CaricaVettoreInteri(nomi.NomeFile2, fili);
    trabelle::StampaTrabelle(V1, V2, fili);
  });
}
