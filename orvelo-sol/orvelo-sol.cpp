#include "orvelo-sol.hpp"

#include "fili.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

__extension__ typedef unsigned __int128 u128;

// The exact squared distance: each difference needs 33 bits, the sum 65.
u128 Quadrato(std::int64_t dx, std::int64_t dy) {
  const auto ax = static_cast<std::uint64_t>(dx < 0 ? -dx : dx);
  const auto ay = static_cast<std::uint64_t>(dy < 0 ? -dy : dy);
  return static_cast<u128>(ax * ax) + static_cast<u128>(ay * ay);
}

// Keys of squared distances, ordered exactly as the tour compares distances:
// by the double square root of the exact square, equal roots being a tie.
//
// Below 2^50 the roots of distinct integers are distinct doubles (they lie at
// least 2^-26 apart, while doubles below 2^25 are spaced at most 2^-28), so
// the integer itself is a faithful key. From 2^50 up, distinct squares can
// share one root; there the key is 2^50 plus the distance of the root's bit
// pattern from that of 2^25: positive doubles order as their bit patterns, so
// equal roots give equal keys, and every such key lies above the integer ones.
using Chiave = std::uint64_t;
constexpr std::uint64_t SOGLIA = std::uint64_t{1} << 50;

[[gnu::cold, gnu::noinline]] Chiave ChiaveLenta(std::int64_t dx, std::int64_t dy) {
  const u128 q = Quadrato(dx, dy);
  if (q < SOGLIA) return static_cast<std::uint64_t>(q);
  const double radice = std::sqrt(static_cast<double>(q));
  return SOGLIA + (std::bit_cast<std::uint64_t>(radice) - std::bit_cast<std::uint64_t>(0x1p25));
}

// The same for differences known to be at least 0, as box distances are.
inline Chiave ChiaveDiPositivi(std::int64_t dx, std::int64_t dy) {
  if ((dx | dy) < (std::int64_t{1} << 24)) [[likely]] return static_cast<std::uint64_t>(dx * dx + dy * dy);
  return ChiaveLenta(dx, dy);
}

// The lesser and the greater by value: std::min and std::max work on
// references, and the search's comparisons then become branches that the
// processor mispredicts; these become conditional moves.
constexpr std::int64_t Minore(std::int64_t a, std::int64_t b) { return b < a ? b : a; }
constexpr std::int64_t Maggiore(std::int64_t a, std::int64_t b) { return b > a ? b : a; }

inline Chiave ChiaveDi(std::int64_t dx, std::int64_t dy) {
  // Differences within (-2^24, 2^24) keep the square below 2^49: the common
  // case, tested with one comparison per difference.
  constexpr std::uint64_t limite = std::uint64_t{1} << 24;
  if (static_cast<std::uint64_t>(dx + limite - 1) < 2 * limite - 1 &&
      static_cast<std::uint64_t>(dy + limite - 1) < 2 * limite - 1) [[likely]] {
    return static_cast<std::uint64_t>(dx * dx + dy * dy);
  }
  return ChiaveLenta(dx, dy);
}

// The coordinate numbered j from 0 (x of point 1, y of point 1, x of point
// 2, ...), when its conversion is not a value: the failure that calls for.
Failure CoordinataMancante(const std::string& nome, std::int32_t Num, std::size_t j, Conversione c) {
  const auto punto = static_cast<std::int64_t>(j / 2 + 1);
  switch (c) {
    case Conversione::FuoriIntervallo:
      return messaggi::CoordinataFuoriIntervallo(nome, punto);
    case Conversione::NonIntero:
      return messaggi::CoordinataNonIntera(nome, punto);
    case Conversione::Fine:
    case Conversione::Valore:
      break;
  }
  return messaggi::PuntiMancanti(nome, Num);
}

// Coordinate j (numbered as for CoordinataMancante) read in sequence.
std::int32_t LeggiCoordinata(LettoreBlocchi& in, std::int32_t Num, std::size_t j) {
  std::int32_t v = 0;
  const Conversione c = LeggiIntero(in, v);
  if (c == Conversione::Valore) [[likely]] return v;
  throw CoordinataMancante(in.nome(), Num, j, c);
}

// A stretch of a point file, read on a thread of its own: its values up to
// the first conversion that is not one, and what that conversion was.
struct Parte {
  std::vector<std::int32_t> valori;
  Conversione fine = Conversione::Fine;
  std::exception_ptr errore;  // a read or allocation failure, for main
  std::size_t primo = 0;      // the number of its first value among the coordinates
};

// The first blank at or after byte `da` of [da, a), or a. No conversion
// spans a blank, so a file cut at blanks converts part by part just as it
// does whole.
std::uint64_t Taglio(const LettoreBlocchi& file, std::uint64_t da, std::uint64_t a) {
  LettoreBlocchi in(file, da, a, 4096);
  for (;;) {
    for (; in.p != in.e; ++in.p) {
      if (Spazio(static_cast<unsigned char>(*in.p))) return in.Posizione();
    }
    if (!in.Ricarica()) return a;
  }
}

// The 2n coordinates of a regular file from byte `inizio` to byte `fine`,
// read in parts of about `parte` bytes on several threads. The parts are
// handed out in file order, and no more are handed out once those done hold
// all the values or one has met a conversion that ends the reading: whatever
// follows the points costs at most a part per thread. Every part handed out
// is read, so the parts read are always the first ones, and among them
// every part that the coordinates need.
Punti CoordinateInParallelo(const LettoreBlocchi& file, std::int32_t Num, std::uint64_t inizio,
                            std::uint64_t fine, std::size_t blocco, std::size_t parte) {
  const auto n = static_cast<std::size_t>(Num);
  const std::uint64_t quante = (fine - inizio + parte - 1) / parte;
  auto parti = Alloca("*px", [&] { return std::vector<Parte>(static_cast<std::size_t>(quante)); });
  std::atomic<std::size_t> valori{0};
  const auto fili = std::min<std::uint64_t>(quante, std::max(1U, std::thread::hardware_concurrency()));
  OgniTrattoFinche(parti.size(), fili, [&](std::size_t t) {
    Parte& p = parti[t];
    try {
      const std::uint64_t da = t == 0 ? inizio : Taglio(file, inizio + t * parte, fine);
      const std::uint64_t a = t + 1 == parti.size() ? fine : Taglio(file, inizio + (t + 1) * parte, fine);
      if (da < a) {
        // Read into locals and stored once: neighbouring parts share cache
        // lines, which writes on every value would pass back and forth
        // between the threads.
        LettoreBlocchi in(file, da, a, blocco);
        std::vector<std::int32_t> letti;
        letti.reserve(std::min<std::uint64_t>(2 * n, (a - da) / 2 + 1));
        Conversione c = Conversione::Fine;
        for (std::int32_t v = 0;;) {
          c = LeggiIntero(in, v);
          if (c != Conversione::Valore) break;
          letti.push_back(v);
        }
        p.valori = std::move(letti);
        p.fine = c;
      }
    } catch (...) {
      p.errore = std::current_exception();
    }
    const std::size_t finora = valori.fetch_add(p.valori.size()) + p.valori.size();
    return !p.errore && p.fine == Conversione::Fine && finora < 2 * n;
  });

  // The parts in file order, up to the one that completes the coordinates
  // or that ends the reading.
  std::size_t j = 0;  // the coordinates found
  std::size_t usate = 0;
  while (j < 2 * n) {
    if (usate == parti.size()) throw CoordinataMancante(file.nome(), Num, j, Conversione::Fine);
    Parte& p = parti[usate++];
    if (p.errore) Alloca("*px", [&] { std::rethrow_exception(p.errore); });
    p.primo = j;
    j += std::min(p.valori.size(), 2 * n - j);
    if (j < 2 * n && p.fine != Conversione::Fine) throw CoordinataMancante(file.nome(), Num, j, p.fine);
  }

  // Every coordinate is written once, part by part on the threads.
  Punti punti;
  punti.x = Alloca("*px", [&] { return vint::DaScrivere(n); });
  punti.y = Alloca("*pyfs", [&] { return vint::DaScrivere(n); });
  OgniTratto(usate, fili, [&](std::size_t t) {
    const Parte& p = parti[t];
    const std::size_t quanti = std::min(p.valori.size(), 2 * n - p.primo);
    for (std::size_t i = 0; i < quanti; ++i) {
      const std::size_t c = p.primo + i;
      (c % 2 == 0 ? punti.x : punti.y)[c / 2 + 1] = p.valori[i];
    }
  });
  return punti;
}

constexpr std::uint32_t VUOTO = std::numeric_limits<std::uint32_t>::max();

struct Scatola {
  std::int32_t x0, x1, y0, y1;
};

struct Punto {
  std::int32_t x, y;
};

struct Nodo {
  Scatola box;           // of all the node's points, visited or not
  std::uint32_t minimo;  // the lowest number still live in it, VUOTO when none
  std::uint32_t vivi;    // in a leaf, how many of its points are live
};

// Where a point sits in the index: its leaf and its position in leaf order.
struct Posto {
  std::uint32_t foglia = 0;
  std::size_t pos = 0;
};

// A k-d tree over the points that are still to be visited, with leaves of a
// few points. The points are kept in leaf order, in the coordinate vectors
// themselves beside a parallel array of point numbers; the live points of a
// leaf come first, so removing one is a swap with the leaf's last live point.
//
// Every node keeps the bounding box of its points and the lowest number still
// live in it. A search can skip a node that is empty, farther than the best
// point so far, or exactly as far but holding no lower number; without the
// last rule, equal distances (all points at one site) would make every search
// visit every point.
//
// The tree is complete: 2^k leaves, numbered as a heap from L = 2^k, with leaf
// j holding the points [n j / L, n (j + 1) / L), so positions need no storage.
class Indice {
 public:
  static constexpr std::uint32_t FOGLIA = 32;  // the most points in a leaf

  // Takes the coordinates over and orders them in place: besides them the
  // tree needs only the numbers and the nodes, about 6 bytes per point.
  Indice(vint x, vint y) : n_(x.size()), X_(std::move(x)), Y_(std::move(y)), x_(X_.values()), y_(Y_.values()) {
    while (static_cast<std::size_t>(L_) * FOGLIA < n_) {
      L_ *= 2;
      ++lg_;
    }
    const unsigned core = std::max(1U, std::thread::hardware_concurrency());
    // The numbers and the nodes are written before they are read: the build
    // writes every node, and the numbers are filled in with the bounding box
    // of all the points, a stretch on each thread.
    Alloca("Visited", [&] {
      I_.resize(n_);
      nodi_.resize(2 * std::size_t{L_});
    });
    const std::size_t tratti = std::min<std::size_t>(core, n_ / 65536 + 1);
    std::vector<Scatola> scatole = Alloca("Visited", [&] { return std::vector<Scatola>(tratti); });
    OgniTratto(tratti, tratti, [&](std::size_t t) {
      const std::size_t b = n_ * t / tratti, e = n_ * (t + 1) / tratti;
      // A box of its own: the numbers may alias the coordinates, and a box
      // in the shared vector would be written back on every point, in a
      // cache line that the other threads write too.
      Scatola s{x_[b], x_[b], y_[b], y_[b]};
      for (std::size_t i = b; i < e; ++i) {
        I_[i] = static_cast<std::uint32_t>(i + 1);
        Allarga(s, At(i));
      }
      scatole[t] = s;
    });
    const Scatola tutto = std::accumulate(scatole.begin(), scatole.end(), scatole[0], Unione);
    // Twice as many threads as the machine runs at once, rounded up to a
    // power of two: the halving below then gives every thread an equal part,
    // and a thread that finishes early leaves its core to another.
    Costruisci(1, tutto, std::bit_ceil(2 * core));
  }

  [[nodiscard]] Punto At(std::size_t pos) const { return {x_[pos], y_[pos]}; }
  [[nodiscard]] std::uint32_t Numero(std::size_t pos) const { return I_[pos]; }
  [[nodiscard]] std::size_t Dimensione() const { return n_; }

  [[nodiscard]] Posto Trova(std::uint32_t numero) const {
    const auto pos = static_cast<std::size_t>(std::find(I_.begin(), I_.end(), numero) - I_.begin());
    // Leaf j starts at floor(n j / L), so floor(pos L / n) is never past the
    // leaf that holds pos: start there and move on.
    auto f = static_cast<std::uint32_t>(L_ + (static_cast<std::uint64_t>(pos) << lg_) / n_);
    while (Inizio(f + 1) <= pos) ++f;
    return {f, pos};
  }

  // The live point nearest to q, the lowest number among equally near ones.
  // `foglia` is the leaf where the search starts: the query's own.
  [[nodiscard]] Posto Cerca(Punto q, std::uint32_t foglia) const {
    Migliore b;
    Scandisci(foglia, q, b);
    for (std::uint32_t v = foglia;; v >>= 1) {
      // Every point outside v lies on or beyond a side of v's box, since the
      // splits that separate it from v pass there.
      const Scatola& s = nodi_[v].box;
      const std::int64_t margine = Minore(Minore(std::int64_t{q.x} - s.x0, std::int64_t{s.x1} - q.x),
                                          Minore(std::int64_t{q.y} - s.y0, std::int64_t{s.y1} - q.y));
      if (v == 1 || ChiaveDiPositivi(margine, 0) > b.chiave) break;
      const std::uint32_t fratello = v ^ 1U;
      if (Utile(fratello, Limite(fratello, q), b)) Discendi(fratello, q, b);
    }
    return b.posto;
  }

  void Rimuovi(Posto p) {
    Nodo& foglia = nodi_[p.foglia];
    const std::size_t b = Inizio(p.foglia);
    const std::size_t ultimo = b + foglia.vivi - 1;
    const std::uint32_t numero = I_[p.pos];
    Scambia(p.pos, ultimo);
    --foglia.vivi;
    if (numero != foglia.minimo) return;
    foglia.minimo = Minimo(b, ultimo);
    for (std::uint32_t v = p.foglia / 2; v >= 1; v /= 2) {
      const std::uint32_t nuovo = MinimoDeiFigli(v);
      if (nuovo == nodi_[v].minimo) break;
      nodi_[v].minimo = nuovo;
    }
  }

  // Removes every live point that sits exactly at q, adding its number to
  // `numeri`, in no particular order.
  void Raccogli(Punto q, std::vector<std::uint32_t>& numeri) { Raccogli(1, q, numeri); }

 private:
  void Raccogli(std::uint32_t v, Punto q, std::vector<std::uint32_t>& numeri) {
    Nodo& nodo = nodi_[v];
    const Scatola& s = nodo.box;
    if (nodo.minimo == VUOTO || q.x < s.x0 || q.x > s.x1 || q.y < s.y0 || q.y > s.y1) return;
    if (v < L_) {
      Raccogli(2 * v, q, numeri);
      Raccogli(2 * v + 1, q, numeri);
      nodo.minimo = MinimoDeiFigli(v);
      return;
    }
    const std::size_t b = Inizio(v);
    std::size_t fine = b + nodo.vivi;
    for (std::size_t i = b; i < fine;) {
      if (x_[i] == q.x && y_[i] == q.y) {
        Alloca("Visited", [&] { numeri.push_back(I_[i]); });
        Scambia(i, --fine);
      } else {
        ++i;
      }
    }
    nodo.vivi = static_cast<std::uint32_t>(fine - b);
    nodo.minimo = Minimo(b, fine);
  }

  // The lowest number at positions [b, e), VUOTO when there are none.
  [[nodiscard]] std::uint32_t Minimo(std::size_t b, std::size_t e) const {
    return std::accumulate(I_.begin() + static_cast<std::ptrdiff_t>(b), I_.begin() + static_cast<std::ptrdiff_t>(e),
                           VUOTO, [](std::uint32_t a, std::uint32_t c) { return std::min(a, c); });
  }

  [[nodiscard]] std::uint32_t MinimoDeiFigli(std::uint32_t v) const {
    return std::min(nodi_[2 * v].minimo, nodi_[2 * v + 1].minimo);
  }

  // The best point so far, once chiave is not the greatest key. Its number
  // is looked up only to break a tie: the numbers lie apart from the
  // coordinates, and reading those of every leaf that improves on the best
  // would cost a cache miss there.
  struct Migliore {
    Chiave chiave = std::numeric_limits<Chiave>::max();
    Posto posto{};
  };

  static Scatola Unione(const Scatola& a, const Scatola& c) {
    return {std::min(a.x0, c.x0), std::max(a.x1, c.x1), std::min(a.y0, c.y0), std::max(a.y1, c.y1)};
  }

  static void Allarga(Scatola& s, Punto p) {
    s.x0 = std::min(s.x0, p.x);
    s.x1 = std::max(s.x1, p.x);
    s.y0 = std::min(s.y0, p.y);
    s.y1 = std::max(s.y1, p.y);
  }

  // The first position of leaf f, or of the leaf after the last.
  [[nodiscard]] std::size_t Inizio(std::uint32_t f) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(n_) * (f - L_)) >> lg_);
  }

  // Node v covers the leaves from its leftmost descendant on; `cella` bounds
  // its points and chooses the axis of the split. Independent subtrees are
  // built on up to `fili` threads; the result is the same on any number.
  // A node's box and lowest number follow from its children's.
  void Costruisci(std::uint32_t v, Scatola cella, unsigned fili) {
    if (v >= L_) {
      Foglia(v);
      return;
    }
    const int livello = std::bit_width(v) - 1;
    const std::uint32_t ampiezza = L_ >> livello;
    // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult): v >= 1 on every call, so livello >= 0; the analyzer loses v in the thread's lambda.
    const std::uint32_t primo = L_ + (v - (1U << livello)) * ampiezza;
    const std::size_t b = Inizio(primo), m = Inizio(primo + ampiezza / 2), e = Inizio(primo + ampiezza);
    const bool lungoX = std::int64_t{cella.x1} - cella.x0 >= std::int64_t{cella.y1} - cella.y0;
    Scatola sinistra = cella, destra = cella;
    if (lungoX) {
      Seleziona(x_, b, m, e, fili);
      sinistra.x1 = destra.x0 = x_[m];
    } else {
      Seleziona(y_, b, m, e, fili);
      sinistra.y1 = destra.y0 = y_[m];
    }
    bool fatto = false;
    if (fili > 1 && e - b > (std::size_t{1} << 13)) {
      try {
        const std::jthread altro([&, fili] { Costruisci(2 * v, sinistra, fili / 2); });
        Costruisci(2 * v + 1, destra, fili - fili / 2);
        fatto = true;
      } catch (const std::exception&) {
        // No thread to be had: the same work in this one.
      }
    }
    if (!fatto) {
      Costruisci(2 * v, sinistra, 1);
      Costruisci(2 * v + 1, destra, 1);
    }
    nodi_[v].box = Unione(nodi_[2 * v].box, nodi_[2 * v + 1].box);
    nodi_[v].minimo = MinimoDeiFigli(v);
  }

  // A leaf's box, lowest number and count, once its points are in place.
  void Foglia(std::uint32_t f) {
    const std::size_t b = Inizio(f), e = Inizio(f + 1);
    Nodo& foglia = nodi_[f];
    foglia.box = {x_[b], x_[b], y_[b], y_[b]};
    for (std::size_t i = b; i < e; ++i) Allarga(foglia.box, At(i));
    foglia.minimo = Minimo(b, e);
    foglia.vivi = static_cast<std::uint32_t>(e - b);
  }

  // Moves the points of [b, e) whose coordinate c is below `soglia` before
  // the others, and returns where the others begin. Every point is swapped,
  // with itself when it stays: the loop has no branch to mispredict on
  // coordinates that fall on either side at random.
  std::size_t Dividi(std::span<const std::int32_t> c, std::size_t b, std::size_t e, std::int32_t soglia) {
    std::size_t j = b;
    for (std::size_t i = b; i < e; ++i) {
      const bool sotto = c[i] < soglia;
      Scambia(i, j);
      j += static_cast<std::size_t>(sotto);
    }
    return j;
  }

  // The same on up to `fili` threads, for a large range when there are
  // threads to spare (it moves more points than one pass does): each of a
  // fixed number of pieces is divided on its own, and then the points above
  // the threshold that lie before the final cut change places with those
  // below it that lie after, the k-th of the first with the k-th of the
  // others. The pieces do not depend on the threads, nor does the outcome.
  std::size_t Dividi(std::span<const std::int32_t> c, std::size_t b, std::size_t e, std::int32_t soglia,
                     unsigned fili) {
    constexpr std::size_t PEZZI = 64;
    if (fili < 8 || e - b < (std::size_t{1} << 20)) return Dividi(c, b, e, soglia);
    const auto inizio = [b, e](std::size_t t) { return b + (e - b) * t / PEZZI; };  // of piece t
    std::array<std::size_t, PEZZI> tagli{};
    OgniTratto(PEZZI, fili, [&](std::size_t t) { tagli[t] = Dividi(c, inizio(t), inizio(t + 1), soglia); });
    std::size_t confine = b;
    for (std::size_t t = 0; t < PEZZI; ++t) confine += tagli[t] - inizio(t);

    // The stretches out of place, in position order: of points above the
    // threshold before the cut, and of points below it after.
    struct Tratto {
      std::size_t b, e;
    };
    std::array<Tratto, PEZZI> sopra{}, sotto{};
    std::size_t nsopra = 0, nsotto = 0, fuori = 0;  // fuori: the points in sopra, as many as in sotto
    for (std::size_t t = 0; t < PEZZI; ++t) {
      if (tagli[t] < std::min(inizio(t + 1), confine)) {
        sopra[nsopra++] = {tagli[t], std::min(inizio(t + 1), confine)};
        fuori += sopra[nsopra - 1].e - sopra[nsopra - 1].b;
      }
      if (std::max(inizio(t), confine) < tagli[t]) sotto[nsotto++] = {std::max(inizio(t), confine), tagli[t]};
    }
    OgniTratto(PEZZI, fili, [&](std::size_t t) {
      const std::size_t da = fuori * t / PEZZI, a = fuori * (t + 1) / PEZZI;
      if (da == a) return;
      // Where the point numbered da among the stretches lies, and in which.
      const auto trova = [da](const std::array<Tratto, PEZZI>& tratti, std::size_t& k) {
        std::size_t resto = da;
        for (k = 0; resto >= tratti[k].e - tratti[k].b; ++k) resto -= tratti[k].e - tratti[k].b;
        return tratti[k].b + resto;
      };
      std::size_t i = 0, j = 0;
      std::size_t p = trova(sopra, i), q = trova(sotto, j);
      for (std::size_t r = da; r < a; ++r) {
        if (p == sopra[i].e) p = sopra[++i].b;
        if (q == sotto[j].e) q = sotto[++j].b;
        Scambia(p++, q++);
      }
    });
    return confine;
  }

  void Scambia(std::size_t i, std::size_t j) {
    std::swap(x_[i], x_[j]);
    std::swap(y_[i], y_[j]);
    std::swap(I_[i], I_[j]);
  }

  // Moves the points of [b, e) so that position m holds the point that an
  // ordering by the coordinate c would put there, with none greater before it
  // and none smaller after. Samples come from a generator of its own, so that
  // no order of the input makes the selection slow in practice. A large range
  // is cut in one pass around two sampled values that bracket m's rank (most
  // of it then lies outside them); a small one around a median of three,
  // which splits runs of equal keys evenly.
  void Seleziona(std::span<const std::int32_t> c, std::size_t b, std::size_t m, std::size_t e, unsigned fili) {
    std::uint64_t stato = 0x9E3779B97F4A7C15ULL ^ (b * 0xBF58476D1CE4E5B9ULL) ^ e;
    const auto casuale = [&stato](std::size_t n) {
      stato ^= stato << 13;
      stato ^= stato >> 7;
      stato ^= stato << 17;
      return static_cast<std::size_t>(stato % n);
    };
    while (e - b > 8) {
      const std::size_t n = e - b;
      if (n > 4096) {
        constexpr std::size_t S = 256, G = 12;
        std::array<std::int32_t, S> campione{};
        for (auto& v : campione) v = c[b + casuale(n)];
        std::sort(campione.begin(), campione.end());
        const std::size_t r = (m - b) * S / n;
        const std::int32_t basso = campione[r > G ? r - G : 0];
        const std::int32_t alto = campione[std::min(S - 1, r + G)];
        // [b, lt) below basso, [lt, gt) between the two, [gt, e) above alto.
        const std::size_t lt = Dividi(c, b, e, basso, fili);
        if (m < lt) {
          e = lt;
          continue;
        }
        const std::size_t gt = alto == std::numeric_limits<std::int32_t>::max() ? e : Dividi(c, lt, e, alto + 1, fili);
        if (m >= gt) {
          b = gt;
          continue;
        }
        if (basso == alto) return;  // all of [lt, gt) is one key
        if (gt - lt < n) {
          b = lt;
          e = gt;
          continue;
        }
      }
      const std::size_t terzo = n / 3;
      const std::int32_t u = c[b + casuale(terzo)];
      const std::int32_t v = c[b + terzo + casuale(terzo)];
      const std::int32_t w = c[b + 2 * terzo + casuale(terzo)];
      const std::int32_t perno = std::max(std::min(u, v), std::min(std::max(u, v), w));
      std::size_t i = b, j = e - 1;
      for (;;) {
        while (c[i] < perno) ++i;
        while (c[j] > perno) --j;
        if (i >= j) break;
        Scambia(i, j);
        ++i;
        --j;
      }
      // Now [b, j] holds nothing above the pivot and (j, e) nothing below it.
      if (m <= j) {
        e = j + 1;
      } else {
        b = j + 1;
      }
    }
    for (std::size_t i = b + 1; i < e; ++i) {
      for (std::size_t k = i; k > b && c[k - 1] > c[k]; --k) Scambia(k - 1, k);
    }
  }

  void Scandisci(std::uint32_t foglia, Punto q, Migliore& b) const {
    const std::size_t inizio = Inizio(foglia);
    const std::size_t n = nodi_[foglia].vivi;
    const std::int32_t* const px = x_.data() + inizio;
    const std::int32_t* const py = y_.data() + inizio;
    // The keys first, with the least and where it first occurs, then the
    // winner: a leaf seldom holds anything nearer than the best so far, and
    // branching on every point would mispredict. The numbers are read only
    // when equally near points make them matter.
    if (n == 0) return;
    std::array<Chiave, FOGLIA> k;
    Chiave minima = std::numeric_limits<Chiave>::max();
    std::size_t primo = 0;  // where minima first occurs
    const Scatola& s = nodi_[foglia].box;
    constexpr std::int64_t limite = std::int64_t{1} << 24;
    // The two distances from q to a box's sides add up to its width, at
    // least 0: when neither reaches 2^24, every difference from q to a point
    // of the box lies within (-2^24, 2^24), and the keys are plain squares.
    if (std::max(std::int64_t{q.x} - s.x0, std::int64_t{s.x1} - q.x) < limite &&
        std::max(std::int64_t{q.y} - s.y0, std::int64_t{s.y1} - q.y) < limite) {
      for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t dx = std::int64_t{px[i]} - q.x, dy = std::int64_t{py[i]} - q.y;
        const auto c = static_cast<Chiave>(dx * dx + dy * dy);
        k[i] = c;
        primo = c < minima ? i : primo;
        minima = c < minima ? c : minima;
      }
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        const Chiave c = ChiaveDi(std::int64_t{px[i]} - q.x, std::int64_t{py[i]} - q.y);
        k[i] = c;
        primo = c < minima ? i : primo;
        minima = c < minima ? c : minima;
      }
    }
    if (minima > b.chiave) return;
    if (minima < b.chiave && std::count(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(n), minima) == 1) {
      b = {minima, {foglia, inizio + primo}};
      return;
    }
    // Equally near points: the lowest number among them and the best.
    std::uint32_t numero = minima == b.chiave ? I_[b.posto.pos] : VUOTO;
    std::size_t pos = b.posto.pos;
    for (std::size_t i = 0; i < n; ++i) {
      if (k[i] == minima && I_[inizio + i] < numero) {
        numero = I_[inizio + i];
        pos = inizio + i;
      }
    }
    if (minima < b.chiave || pos != b.posto.pos) b = {minima, {foglia, pos}};
  }

  // The key of the nearest place that node v's box allows.
  [[nodiscard]] Chiave Limite(std::uint32_t v, Punto q) const {
    const Scatola& s = nodi_[v].box;
    const std::int64_t dx = Maggiore(Maggiore(std::int64_t{s.x0} - q.x, std::int64_t{q.x} - s.x1), 0);
    const std::int64_t dy = Maggiore(Maggiore(std::int64_t{s.y0} - q.y, std::int64_t{q.y} - s.y1), 0);
    return ChiaveDiPositivi(dx, dy);
  }

  // Whether node v, no nearer than `limite`, could hold a better point.
  [[nodiscard]] bool Utile(std::uint32_t v, Chiave limite, const Migliore& b) const {
    const std::uint32_t minimo = nodi_[v].minimo;
    return minimo != VUOTO && (limite < b.chiave || (limite == b.chiave && minimo < I_[b.posto.pos]));
  }

  // The nearer child first, by key then by lowest number, so that the
  // other is often skipped.
  void Discendi(std::uint32_t v, Punto q, Migliore& b) const {
    if (v >= L_) {
      Scandisci(v, q, b);
      return;
    }
    std::uint32_t a = 2 * v, c = 2 * v + 1;
    Chiave ka = Limite(a, q), kc = Limite(c, q);
    const std::uint32_t ma = nodi_[a].minimo, mc = nodi_[c].minimo;
    if (ma == VUOTO || (mc != VUOTO && (kc < ka || (kc == ka && mc < ma)))) {
      std::swap(a, c);
      std::swap(ka, kc);
    }
    if (Utile(a, ka, b)) Discendi(a, q, b);
    if (Utile(c, kc, b)) Discendi(c, q, b);
  }

  std::size_t n_;
  std::uint32_t L_ = 1;
  int lg_ = 0;
  vint X_, Y_;
  std::span<std::int32_t> x_, y_;  // the values of X_ and Y_, from 0
  std::vector<std::uint32_t, SenzaZeri<std::uint32_t>> I_;
  std::vector<Nodo, SenzaZeri<Nodo>> nodi_;
};

// Calls visita(numero, punto) for every point after point 1, in tour order.
template <class Visita>
void Percorri(vint x, vint y, Visita visita) {
  if (x.empty()) return;
  Indice indice(std::move(x), std::move(y));
  Posto posto = indice.Trova(1);
  Punto q = indice.At(posto.pos);
  indice.Rimuovi(posto);
  std::vector<std::uint32_t> qui;  // the numbers of the live points at q
  for (std::size_t cont = 1; cont < indice.Dimensione();) {
    posto = indice.Cerca(q, posto.foglia);
    const Punto r = indice.At(posto.pos);
    if (r.x == q.x && r.y == q.y) {
      // Nothing is nearer than the points at q itself, and among them the
      // lowest number comes first: the tour takes every one of them now, in
      // number order, and goes on from q. The search starts again in the
      // leaf of the first of them, whose box holds q.
      qui.clear();
      indice.Raccogli(q, qui);
      std::sort(qui.begin(), qui.end());
      for (const std::uint32_t numero : qui) visita(numero, q);
      cont += qui.size();
      continue;
    }
    q = r;
    visita(indice.Numero(posto.pos), q);
    indice.Rimuovi(posto);
    ++cont;
  }
}

}  // namespace

std::string StampaIstruzioni(std::string_view comando) {
  return std::string(comando) + " nomefile\nnomefile: file contenente le coordinate\n";
}

std::string InterpretaLineaComando(std::span<const char* const> argv) {
  if (argv.size() != 2) {
    const std::string_view comando = argv.empty() ? "orvelo-sol" : argv[0];
    throw Failure(EXIT_COMMANDLINE, std::string(messaggi::LINEA_COMANDO) + StampaIstruzioni(comando));
  }
  return CopiaNome(argv[1], EXIT_COMMANDLINE);
}

Punti CaricaPunti(const std::string& NomeFile, std::size_t blocco, std::size_t parte) {
  LettoreBlocchi in(NomeFile, blocco);
  std::int32_t Num = 0;
  switch (LeggiIntero(in, Num)) {
    case Conversione::Valore:
      break;
    case Conversione::FuoriIntervallo:
      throw messaggi::ConteggioFuoriIntervallo(NomeFile);
    case Conversione::Fine:
    case Conversione::NonIntero:
      throw messaggi::ConteggioMancante(NomeFile);
  }
  if (Num < 1) throw messaggi::ConteggioMinoreDiUno(NomeFile);
  const auto n = static_cast<std::size_t>(Num);

  // Every number after the count takes at least two bytes (a blank or a sign,
  // and a digit), so a pair takes four: a count that the file cannot hold
  // fails before anything is allocated for it.
  const auto rimanenti = in.Rimanenti();
  if (rimanenti && *rimanenti / 4 < n) throw messaggi::PuntiMancanti(NomeFile, Num);

  // A regular file has just been shown to hold room for every pair: the
  // vectors take their final size at once. From a pipe they grow with the
  // pairs that actually arrive.
  Punti punti;
  parte = std::max<std::size_t>(parte, 1);
  if (rimanenti && *rimanenti > parte) {
    return CoordinateInParallelo(in, Num, in.Posizione(), in.Posizione() + *rimanenti, blocco, parte);
  }
  if (rimanenti) {
    punti.x = Alloca("*px", [&] { return vint(n); });
    punti.y = Alloca("*pyfs", [&] { return vint(n); });
    for (std::size_t k = 1; k <= n; ++k) {
      punti.x[k] = LeggiCoordinata(in, Num, 2 * k - 2);
      punti.y[k] = LeggiCoordinata(in, Num, 2 * k - 1);
    }
    return punti;
  }
  const std::size_t riserva = std::min<std::size_t>(n, std::size_t{1} << 16);
  Alloca("*px", [&] { punti.x.reserve(riserva); });
  Alloca("*pyfs", [&] { punti.y.reserve(riserva); });
  for (std::size_t k = 1; k <= n; ++k) {
    const std::int32_t cx = LeggiCoordinata(in, Num, 2 * k - 2);
    const std::int32_t cy = LeggiCoordinata(in, Num, 2 * k - 1);
    Alloca("*px", [&] { punti.x.push_back(cx); });
    Alloca("*pyfs", [&] { punti.y.push_back(cy); });
  }
  return punti;
}

double Distanza(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const u128 q = Quadrato(std::int64_t{x2} - x1, std::int64_t{y2} - y1);
  // The same rounding either way; the narrow conversion is much cheaper.
  if (q <= static_cast<u128>(std::numeric_limits<std::int64_t>::max())) {
    return std::sqrt(static_cast<double>(static_cast<std::int64_t>(q)));
  }
  return std::sqrt(static_cast<double>(q));
}

std::vector<std::uint32_t> OrdinePercorso(vint x, vint y) {
  if (x.empty()) return {};
  std::vector<std::uint32_t> ordine{1};
  Percorri(std::move(x), std::move(y), [&](std::uint32_t numero, Punto) { ordine.push_back(numero); });
  return ordine;
}

double CalcolaPercorso(vint x, vint y) {
  if (x.empty()) return 0;
  const std::int32_t x1 = x[1], y1 = y[1];
  std::int32_t px = x1, py = y1;
  double distTot = 0;
  Percorri(std::move(x), std::move(y), [&](std::uint32_t, Punto q) {
    distTot += Distanza(px, py, q.x, q.y);
    px = q.x;
    py = q.y;
  });
  return distTot + Distanza(px, py, x1, y1);
}
