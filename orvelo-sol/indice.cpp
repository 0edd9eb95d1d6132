#include "indice.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <numeric>

#include <pthread.h>
#include <utility>

#include "common.hpp"
#include "fili.hpp"

namespace orvelo {

using namespace comune;

namespace {

// The lesser and the greater by value: std::min and std::max work on
// references, and the search's comparisons then become branches that the
// processor mispredicts; these become conditional moves.
constexpr std::int64_t Minore(std::int64_t a, std::int64_t b) { return b < a ? b : a; }
constexpr std::int64_t Maggiore(std::int64_t a, std::int64_t b) { return b > a ? b : a; }

}  // namespace

Indice::Indice(Punti punti, unsigned fili)
    : n_(punti.x.size()), punti_(std::move(punti)), x_(punti_.x.values()), y_(punti_.y.values()) {
  while (static_cast<std::size_t>(L_) * FOGLIA < n_) {
    L_ *= 2;
    ++lg_;
  }
  fili = std::max(1U, fili);
  // The numbers and the nodes are written before they are read: the build
  // writes every node, and the numbers are filled in with the bounding box
  // of all the points, a piece on each thread.
  Alloca("Visited", [&] {
    numeri_.resize(n_);
    nodi_.resize(2 * std::size_t{L_});
  });
  const std::size_t pezzi = std::min<std::size_t>(fili, n_ / 65536 + 1);
  std::vector<Scatola> scatole = Alloca("Visited", [&] { return std::vector<Scatola>(pezzi); });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    const std::size_t b = n_ * t / pezzi, e = n_ * (t + 1) / pezzi;
    // A box of its own: the numbers may alias the coordinates, and a box
    // in the shared vector would be written back on every point, in a
    // cache line that the other threads write too.
    Scatola s{x_[b], x_[b], y_[b], y_[b]};
    for (std::size_t i = b; i < e; ++i) {
      numeri_[i] = static_cast<std::uint32_t>(i + 1);
      Allarga(s, At(i));
    }
    scatole[t] = s;
  });
  // While the tree is built top-down, a node's box is its cell: the region
  // that the splits above it leave it, which chooses the axis of its own.
  nodi_[1].scatola = std::accumulate(scatole.begin(), scatole.end(), scatole[0], Unione);

  // The top levels have few nodes: the nodes of a level are divided one
  // after another, each on all the threads, while they are large enough to
  // divide in pieces. Below, whole subtrees, as many as there are threads or
  // the next power of two down, a thread each; a thread that is free, at
  // the start or once its subtree is done and it has ended, lets one that is
  // still building start a thread for half of what it has left.
  const int pieno = std::min(lg_, static_cast<int>(std::bit_width(fili)) - 1);
  int livello = 0;
  for (; livello < pieno && (n_ >> livello) >= (std::size_t{1} << 20); ++livello) {
    for (std::uint32_t v = 1U << livello; v < 2U << livello; ++v) Dividi(v, fili);
  }
  const std::uint32_t primo = 1U << livello;
  std::counting_semaphore<> permessi(static_cast<std::ptrdiff_t>(fili - std::min(fili, primo)));
  std::atomic<std::uint32_t> prossimo{0};
  // This thread stays alive until the others are done, so only theirs, which
  // end, give their place up.
  const pthread_t chiamante = ::pthread_self();
  SuPiuFili(std::min<std::uint64_t>(fili, primo), [&]() noexcept {
    for (std::uint32_t t; (t = prossimo.fetch_add(1)) < primo;) Costruisci(primo + t, permessi);
    if (::pthread_equal(::pthread_self(), chiamante) == 0) permessi.release();
  });
  for (std::uint32_t v = primo - 1; v >= 1; --v) Completa(v);
}

Punti Indice::Restituisci() && {
  // Every swap puts one point at its own place for good: at most n of them.
  const Colonne colonne = Tutte();
  for (std::size_t i = 0; i < n_; ++i) {
    while (numeri_[i] != i + 1) colonne.Scambia(i, numeri_[i] - 1);
  }
  n_ = 0;
  x_ = y_ = {};
  numeri_.clear();
  nodi_.clear();
  return std::move(punti_);
}

// The first and the last leaf under node v.
std::uint32_t Indice::Prima(std::uint32_t v) const {
  const int livello = std::bit_width(v) - 1;
  // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult): v >= 1 on every call, so livello >= 0.
  return L_ + (v - (1U << livello)) * (L_ >> livello);
}
std::uint32_t Indice::Ultima(std::uint32_t v) const { return Prima(v) + (L_ >> (std::bit_width(v) - 1)) - 1; }

// Splits node v's points at the median of the longer side of its cell, on up
// to `fili` threads, and gives its children their cells.
void Indice::Dividi(std::uint32_t v, unsigned fili) {
  const std::uint32_t primo = Prima(v), ampiezza = Ultima(v) - primo + 1;
  const std::size_t b = Inizio(primo), m = Inizio(primo + ampiezza / 2), e = Inizio(primo + ampiezza);
  const Scatola cella = nodi_[v].scatola;
  Scatola sinistra = cella, destra = cella;
  if (std::int64_t{cella.x1} - cella.x0 >= std::int64_t{cella.y1} - cella.y0) {
    Seleziona(Tutte(), Asse::X, b, m, e, fili);
    sinistra.x1 = destra.x0 = x_[m];
  } else {
    Seleziona(Tutte(), Asse::Y, b, m, e, fili);
    sinistra.y1 = destra.y0 = y_[m];
  }
  nodi_[2 * v].scatola = sinistra;
  nodi_[2 * v + 1].scatola = destra;
}

// The subtree of node v, whose cell is set: on this thread, and on another
// for half of it whenever `permessi` lets one start. The tree is the same
// whichever thread builds what.
void Indice::Costruisci(std::uint32_t v, std::counting_semaphore<>& permessi) {
  if (v >= L_) {
    Foglia(v);
    return;
  }
  Dividi(v, 1);
  // Below this many points a subtree is done sooner than a thread starts.
  constexpr std::size_t MINIMO = std::size_t{1} << 14;
  const auto sinistra = [&]() noexcept { Costruisci(2 * v, permessi); };
  const auto destra = [&]() noexcept { Costruisci(2 * v + 1, permessi); };
  if (Inizio(Ultima(v) + 1) - Inizio(Prima(v)) >= MINIMO && permessi.try_acquire()) {
    InParallelo(
        [&]() noexcept {
          sinistra();
          permessi.release();
        },
        destra);
  } else {
    sinistra();
    destra();
  }
  Completa(v);
}

// A node's box and lowest number follow from its children's.
void Indice::Completa(std::uint32_t v) {
  nodi_[v].scatola = Unione(nodi_[2 * v].scatola, nodi_[2 * v + 1].scatola);
  nodi_[v].minimo = MinimoDeiFigli(v);
}

// A leaf's box, lowest number and count, once its points are in place.
void Indice::Foglia(std::uint32_t f) {
  const std::size_t b = Inizio(f), e = Inizio(f + 1);
  Nodo& foglia = nodi_[f];
  foglia.scatola = {x_[b], x_[b], y_[b], y_[b]};
  for (std::size_t i = b; i < e; ++i) Allarga(foglia.scatola, At(i));
  foglia.minimo = Minimo(b, e);
  foglia.vivi = static_cast<std::uint32_t>(e - b);
}

Posto Indice::Trova(std::uint32_t numero) const {
  const auto pos = static_cast<std::size_t>(std::find(numeri_.begin(), numeri_.end(), numero) - numeri_.begin());
  // Leaf j starts at floor(n j / L), so floor(pos L / n) is never past the
  // leaf that holds pos: start there and move on.
  auto f = static_cast<std::uint32_t>(L_ + (static_cast<std::uint64_t>(pos) << lg_) / n_);
  while (Inizio(f + 1) <= pos) ++f;
  return {f, pos};
}

Posto Indice::Cerca(Punto q, std::uint32_t foglia) const {
  Migliore migliore;
  Scandisci(foglia, q, migliore);
  for (std::uint32_t v = foglia;; v >>= 1) {
    // Every point outside v lies on or beyond a side of v's box, since the
    // splits that separate it from v pass there.
    const Scatola& s = nodi_[v].scatola;
    const std::int64_t margine = Minore(Minore(std::int64_t{q.x} - s.x0, std::int64_t{s.x1} - q.x),
                                        Minore(std::int64_t{q.y} - s.y0, std::int64_t{s.y1} - q.y));
    if (v == 1 || ChiaveDiPositivi(margine, 0) > migliore.chiave) break;
    const std::uint32_t fratello = v ^ 1U;
    if (Utile(fratello, Limite(fratello, q), migliore)) Discendi(fratello, q, migliore);
  }
  return migliore.posto;
}

void Indice::Rimuovi(Posto p) {
  Nodo& foglia = nodi_[p.foglia];
  const std::size_t b = Inizio(p.foglia);
  const std::size_t ultimo = b + foglia.vivi - 1;
  const std::uint32_t numero = numeri_[p.pos];
  Tutte().Scambia(p.pos, ultimo);
  --foglia.vivi;
  if (numero != foglia.minimo) return;
  foglia.minimo = Minimo(b, ultimo);
  for (std::uint32_t v = p.foglia / 2; v >= 1; v /= 2) {
    const std::uint32_t nuovo = MinimoDeiFigli(v);
    if (nuovo == nodi_[v].minimo) break;
    nodi_[v].minimo = nuovo;
  }
}

void Indice::Raccogli(std::uint32_t v, Punto q, std::vector<std::uint32_t>& numeri) {
  Nodo& nodo = nodi_[v];
  const Scatola& s = nodo.scatola;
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
      Alloca("Visited", [&] { numeri.push_back(numeri_[i]); });
      Tutte().Scambia(i, --fine);
    } else {
      ++i;
    }
  }
  nodo.vivi = static_cast<std::uint32_t>(fine - b);
  nodo.minimo = Minimo(b, fine);
}

void Indice::Scandisci(std::uint32_t foglia, Punto q, Migliore& migliore) const {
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
  const Scatola& s = nodi_[foglia].scatola;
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
  if (minima > migliore.chiave) return;
  if (minima < migliore.chiave && std::count(k.begin(), k.begin() + static_cast<std::ptrdiff_t>(n), minima) == 1) {
    migliore = {minima, {foglia, inizio + primo}};
    return;
  }
  // Equally near points: the lowest number among them and the best.
  std::uint32_t numero = minima == migliore.chiave ? numeri_[migliore.posto.pos] : VUOTO;
  std::size_t pos = migliore.posto.pos;
  for (std::size_t i = 0; i < n; ++i) {
    if (k[i] == minima && numeri_[inizio + i] < numero) {
      numero = numeri_[inizio + i];
      pos = inizio + i;
    }
  }
  if (minima < migliore.chiave || pos != migliore.posto.pos) migliore = {minima, {foglia, pos}};
}

// The key of the nearest place that node v's box allows.
Chiave Indice::Limite(std::uint32_t v, Punto q) const {
  const Scatola& s = nodi_[v].scatola;
  const std::int64_t dx = Maggiore(Maggiore(std::int64_t{s.x0} - q.x, std::int64_t{q.x} - s.x1), 0);
  const std::int64_t dy = Maggiore(Maggiore(std::int64_t{s.y0} - q.y, std::int64_t{q.y} - s.y1), 0);
  return ChiaveDiPositivi(dx, dy);
}

// Whether node v, no nearer than `limite`, could hold a better point.
bool Indice::Utile(std::uint32_t v, Chiave limite, const Migliore& migliore) const {
  const std::uint32_t minimo = nodi_[v].minimo;
  return minimo != VUOTO &&
         (limite < migliore.chiave || (limite == migliore.chiave && minimo < numeri_[migliore.posto.pos]));
}

// The nearer child first, by key then by lowest number, so that the
// other is often skipped.
void Indice::Discendi(std::uint32_t v, Punto q, Migliore& migliore) const {
  if (v >= L_) {
    Scandisci(v, q, migliore);
    return;
  }
  std::uint32_t a = 2 * v, c = 2 * v + 1;
  Chiave ka = Limite(a, q), kc = Limite(c, q);
  const std::uint32_t ma = nodi_[a].minimo, mc = nodi_[c].minimo;
  if (ma == VUOTO || (mc != VUOTO && (kc < ka || (kc == ka && mc < ma)))) {
    std::swap(a, c);
    std::swap(ka, kc);
  }
  if (Utile(a, ka, migliore)) Discendi(a, q, migliore);
  if (Utile(c, kc, migliore)) Discendi(c, q, migliore);
}

// The lowest number at positions [b, e), VUOTO when there are none.
std::uint32_t Indice::Minimo(std::size_t b, std::size_t e) const {
  return std::accumulate(numeri_.begin() + static_cast<std::ptrdiff_t>(b),
                         numeri_.begin() + static_cast<std::ptrdiff_t>(e), VUOTO,
                         [](std::uint32_t a, std::uint32_t c) { return std::min(a, c); });
}

std::uint32_t Indice::MinimoDeiFigli(std::uint32_t v) const {
  return std::min(nodi_[2 * v].minimo, nodi_[2 * v + 1].minimo);
}

// The first position of leaf f, or of the leaf after the last.
std::size_t Indice::Inizio(std::uint32_t f) const {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(n_) * (f - L_)) >> lg_);
}

Indice::Scatola Indice::Unione(const Scatola& a, const Scatola& c) {
  return {std::min(a.x0, c.x0), std::max(a.x1, c.x1), std::min(a.y0, c.y0), std::max(a.y1, c.y1)};
}

void Indice::Allarga(Scatola& s, Punto p) {
  s.x0 = std::min(s.x0, p.x);
  s.x1 = std::max(s.x1, p.x);
  s.y0 = std::min(s.y0, p.y);
  s.y1 = std::max(s.y1, p.y);
}

}  // namespace orvelo
