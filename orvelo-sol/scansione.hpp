// The inner loops of the tour's search: the nearest live point among the
// three rows of a block of cells, and the least key among the live points of
// a run of positions, on the widest vector instructions that the processor
// has, or on any one path that a caller asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "distanza.hpp"
#include "punti.hpp"

namespace orvelo {

// The instruction sets that the loops have a path for, narrowest first.
// Every path gives the same answer.
enum class Istruzioni { Portabili, Avx2, Avx512 };

// Whether this processor runs a path.
bool Disponibile(Istruzioni istruzioni);

// The widest path that this processor runs.
Istruzioni IstruzioniMigliori();

// Every path that this processor runs, narrowest first.
std::vector<Istruzioni> IstruzioniDisponibili();

// The points as the index keeps them: coordinates from position 0, and a
// bit per position, set while its point is live. The bits are followed by
// a word of zeros, so that the 64 bits from any position can be read.
struct Posizioni {
  const std::int32_t* x;
  const std::int32_t* y;
  const std::uint64_t* vivi;
};

inline bool Vivo(const std::uint64_t* vivi, std::size_t i) { return ((vivi[i / 64] >> (i % 64)) & 1U) != 0; }

// The live bits of positions [i, i + 64).
inline std::uint64_t BitDa(const std::uint64_t* vivi, std::size_t i) {
  const std::size_t w = i / 64, s = i % 64;
  return s == 0 ? vivi[w] : (vivi[w] >> s) | (vivi[w + 1] << (64 - s));
}

// The least key among the live points of a run, where the first point with
// it sits, and whether another live point has it too. With no live point,
// the key is the greatest and the position the run's end.
struct Minimo {
  Chiave chiave;
  std::size_t pos;
  bool pari;
};

// Up to three rows of a block of cells, bottom to top, as a grid of cells
// keeps them: row r holds the positions [righe[r * larga], righe[r * larga +
// celle]), where `righe` points at the start of the block's first cell among
// the starts of the grid's cells, `larga` to a row; the rows from `quante` on
// are empty.
struct Finestra {
  const std::uint32_t* righe;
  std::uint32_t larga;
  std::uint16_t celle, quante;
};

// The most points in a row of a block that the block's loops read.
inline constexpr std::uint32_t RIGA = 32;

// The nearest live point of a block: its key, its position and its row,
// the lowest number among equally near ones; the greatest key when no point
// of the block is live.
struct Vicino {
  Chiave chiave;
  std::uint32_t pos, riga;
};
inline constexpr std::size_t NESSUNO = ~std::size_t{0};

// The nearest live point of the rows of a window, each of at most RIGA
// points, all of whose coordinates lie within (-2^24, 2^24) of q's.
using BloccoDi = Vicino (*)(const Posizioni& p, const std::uint32_t* numeri, Finestra f, Punto q);
// The loop over positions [b, e): `vicina` for points whose differences
// from q all lie within (-2^24, 2^24), where the keys are plain squares;
// `media` for differences within (-2^31, 2^31), whose squares fit 63 bits
// and take the root's key from 2^50 up.
using ScansioneDi = Minimo (*)(const Posizioni& p, std::size_t b, std::size_t e, Punto q);
// Among the live points of [b, e) within 2^24 of q whose key is `chiave`,
// the position of the one whose number in `numeri` is lowest; e when none.
using PariDi = std::size_t (*)(const Posizioni& p, const std::uint32_t* numeri, std::size_t b, std::size_t e, Punto q,
                               Chiave chiave);

class Indice;
// The tour, Indice::Percorri, with the path's loop over a block inlined in
// its steps.
using GiroDi = double (*)(Indice& indice, std::vector<std::uint32_t>* ordine);

// One path: its loops.
struct Scansioni {
  BloccoDi blocco;
  ScansioneDi vicina, media;
  PariDi pari_vicina;
  GiroDi giro;
};
const Scansioni& ScansioniDi(Istruzioni istruzioni);

// The same for points at any distance: the key of each difference in full.
Minimo ScansioneLontana(const Posizioni& p, std::size_t b, std::size_t e, Punto q);

}  // namespace orvelo
