/*
 * Each entry point builds an Indice from the points it takes over and runs Percorri once, keeping
 * the order, the length, or both along with the points; empty input returns before an index is
 * built.
 */
#include "percorso.hpp"

#include <utility>

#include "common.hpp"
#include "indice.hpp"

namespace orvelo {

namespace {

// Room for the order of the whole tour, point 1 first.
std::vector<std::uint32_t> Ordine(const Indice& indice) {
  return comune::Alloca(Indice::ETICHETTA, [&] {
    std::vector<std::uint32_t> ordine;
    ordine.reserve(indice.Dimensione());
    // Point 1 is in place before Percorri gets the vector: one point starts as {1}, with capacity
    // 1.
    ordine.push_back(1);
    return ordine;
  });
}

}  // namespace

std::vector<std::uint32_t> OrdinePercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return {};
  Indice indice(std::move(punti), fili, istruzioni);
  std::vector<std::uint32_t> ordine = Ordine(indice);
  indice.Percorri(&ordine);
  return ordine;
}

double CalcolaPercorso(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return 0;
  Indice indice(std::move(punti), fili, istruzioni);
  return indice.Percorri();
}

Giro CalcolaGiro(Punti punti, unsigned fili, Istruzioni istruzioni) {
  if (punti.x.empty()) return {};
  Indice indice(std::move(punti), fili, istruzioni);
  Giro giro;
  giro.ordine = Ordine(indice);
  giro.lunghezza = indice.Percorri(&giro.ordine);
  // The index is given up as an rvalue, so this must follow Percorri.
  giro.punti = std::move(indice).Restituisci();
  return giro;
}

}  // namespace orvelo
