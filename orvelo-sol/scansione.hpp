// The inner loop of the tour's search: the least key among the live points
// of a run of positions, on the widest vector instructions that the
// processor has, or on any one path that a caller asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "distanza.hpp"
#include "punti.hpp"

namespace orvelo {

using namespace comune;

// The instruction sets that the loop has a path for, narrowest first. Every
// path gives the same answer.
enum class Istruzioni { Portabili, Avx2, Avx512 };

// Whether this processor runs a path.
bool Disponibile(Istruzioni istruzioni);

// The widest path that this processor runs.
Istruzioni IstruzioniMigliori();

// Every path that this processor runs, narrowest first.
std::vector<Istruzioni> IstruzioniDisponibili();

// The least key among the live points of a run, where the first point with
// it sits, and whether another live point has it too. With no live point,
// the key is the greatest and the position the run's end.
struct Minimo {
  Chiave chiave;
  std::size_t pos;
  bool pari;
};

// The points as the index keeps them: coordinates from position 0, and a
// bit per position, set while its point is live.
struct Posizioni {
  const std::int32_t* x;
  const std::int32_t* y;
  const std::uint64_t* vivi;
};

// The loop over positions [b, e): `vicina` for points whose differences
// from q all lie within (-2^24, 2^24), where the keys are plain squares;
// `media` for differences within (-2^31, 2^31), whose squares fit 63 bits
// and take the root's key from 2^50 up.
using ScansioneDi = Minimo (*)(const Posizioni& p, std::size_t b, std::size_t e, Punto q);
// Among the live points of [b, e) within 2^24 of q whose key is `chiave`,
// the position of the one whose number in `numeri` is lowest; e when none.
using PariDi = std::size_t (*)(const Posizioni& p, const std::uint32_t* numeri, std::size_t b, std::size_t e, Punto q,
                               Chiave chiave);
struct Scansioni {
  ScansioneDi vicina, media;
  PariDi pari_vicina;
};
Scansioni Scansione(Istruzioni istruzioni);

// The same for points at any distance: the key of each difference in full.
Minimo ScansioneLontana(const Posizioni& p, std::size_t b, std::size_t e, Punto q);

inline bool Vivo(const std::uint64_t* vivi, std::size_t i) { return ((vivi[i / 64] >> (i % 64)) & 1U) != 0; }

}  // namespace orvelo
