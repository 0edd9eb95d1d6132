#include <cstddef>
#include <span>
#include <string>
#include <utility>

#include "common.hpp"
#include "fili.hpp"
#include "lettore-punti.hpp"
#include "orvelo-disegna.hpp"
#include "orvelo-sol.hpp"

int main(int argc, char** argv) {
  return comune::Esegui([&] {
    const std::string NomeFile = orvelo::InterpretaLineaComando(
        std::span<const char* const>(argv, static_cast<std::size_t>(argc)), "orvelo-disegna");
    const unsigned fili = comune::FiliDisponibili();
    orvelo::Punti punti = orvelo::CaricaPunti(NomeFile, fili);
    // The whole document is made before its first byte is written: a failure
    // leaves nothing on standard output.
    comune::Scrivi(disegna::DisegnaPercorso(std::move(punti), fili));
  });
}
