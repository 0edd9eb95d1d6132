#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "orvelo-sol.hpp"

int main(int argc, char** argv) {
  return Esegui([&] {
    const std::string NomeFile = InterpretaLineaComando(std::span<const char* const>(argv, static_cast<std::size_t>(argc)));
    Punti punti = CaricaPunti(NomeFile);
    const double Dist = CalcolaPercorso(std::move(punti.x), std::move(punti.y));
    std::printf("Distanza percorsa: %.3f\n", Dist);
  });
}
