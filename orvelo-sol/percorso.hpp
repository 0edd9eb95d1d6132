// The nearest-neighbour tour: from point 1, always on to the nearest point
// not yet visited (the lowest number among equally near ones), and finally
// back to point 1.
#pragma once

#include <cstdint>
#include <vector>

#include "indice.hpp"
#include "punti.hpp"

namespace orvelo {

// The length of the tour, legs summed in tour order with the leg back to
// point 1 last. Takes the points over so that their storage can serve the
// search, which is built on up to `fili` threads and searches with the
// instructions asked for; the length is the same on any number of threads
// and any instructions.
double CalcolaPercorso(Punti punti, unsigned fili, Istruzioni istruzioni = IstruzioniMigliori());

// The point numbers in tour order, point 1 first; none for no points.
std::vector<std::uint32_t> OrdinePercorso(Punti punti, unsigned fili, Istruzioni istruzioni = IstruzioniMigliori());

// The whole tour: its order, its length as CalcolaPercorso gives it, and
// the points themselves, given back once the tour is done.
struct Giro {
  std::vector<std::uint32_t> ordine;
  double lunghezza = 0;
  Punti punti;
};
Giro CalcolaGiro(Punti punti, unsigned fili, Istruzioni istruzioni = IstruzioniMigliori());

}  // namespace orvelo
