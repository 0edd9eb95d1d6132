#include "coppie.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <span>
#include <vector>

#include "fili.hpp"

namespace trabelle {

using namespace comune;

namespace {

// What the report's failed allocations are called in their messages: the
// counts of the squares and the blocks' starts, and the buffers that the
// blocks are composed in.
constexpr std::string_view INDICE = "l'indice dei quadrati";
constexpr std::string_view USCITA = "il buffer di scrittura";

// The largest root whose square is still a 32-bit value (46340² =
// 2147395600): no base farther from 0 can pair with anything in a list.
constexpr std::int32_t RADICE_MASSIMA = 46340;

// Room for the longest pair that can match, "(-46340,2147395600) ", and
// more.
constexpr std::size_t COPPIA_MASSIMA = 48;

// The root of b when b is the square of an integer, otherwise -1. The double
// square root of a perfect square below 2^53 is exact, so truncating it
// gives the root, and for any other b the check of the square fails
// whatever the truncation gave; lround would be a call.
std::int32_t Radice(std::int32_t b) {
  if (b < 0) return -1;
  const auto r = static_cast<std::int32_t>(std::sqrt(static_cast<double>(b)));
  return std::int64_t{r} * r == b ? r : -1;
}

// Everything a base needs of its root r, in one slot that the composing
// reads with a single cache miss: how many times r*r occurs in the second
// list, and the pair after its "(" or "(-", "r,r*r) ", with its length. A
// base's root is as good as random, so a table for each of these would cost
// a miss each.
struct alignas(32) VoceRadice {
  std::uint64_t volte = 0;
  std::uint8_t lunghezza = 0;
  static constexpr std::size_t CODA = 23;  // "46340,2147395600) " is 18
  std::array<char, CODA> coda{};
};
static_assert(sizeof(VoceRadice) == 32);

// Bytes written past a run's end when its copies are laid down with stores
// of a fixed size: every buffer has this much room after its end.
constexpr std::size_t OLTRE = 32;

// A pair three times in a row: any rotation of it can be read from here as
// one window of the pair's length and OLTRE bytes more.
using Schema = std::array<char, 3 * (VoceRadice::CODA + 2)>;

// How the report is made of its pairs: base a, once for each time its
// square occurs in the second list, all the copies of "(a,a*a) " in a row,
// base after base in the first list's order.
class Coppie {
 public:
  Coppie(const vint& V1, std::span<const VoceRadice> radici) : V1_(V1.values()), radici_(radici) {}

  // The bytes of the run of base V1[i]: its pair's length, once for each
  // occurrence of its square.
  [[nodiscard]] std::uint64_t Byte(std::size_t i) const {
    const std::int64_t r = Modulo(i);
    if (r > RADICE_MASSIMA) return 0;
    const VoceRadice& radice = radici_[static_cast<std::size_t>(r)];
    return radice.volte * (radice.lunghezza + (V1_[i] < 0 ? 2U : 1U));
  }

  // Base V1[i]'s pair into `schema`, three times; returns its length.
  std::size_t Scrivi(std::size_t i, Schema& schema) const {
    const VoceRadice& radice = radici_[static_cast<std::size_t>(Modulo(i))];
    const std::size_t segno = V1_[i] < 0 ? 2 : 1;
    const std::size_t L = segno + radice.lunghezza;
    for (std::size_t volta = 0; volta < 3; ++volta) {
      char* const p = schema.data() + volta * L;
      p[0] = '(';
      p[1] = '-';
      std::memcpy(p + segno, radice.coda.data(), VoceRadice::CODA);
    }
    return L;
  }

  [[nodiscard]] std::size_t Basi() const { return V1_.size(); }

  // Asks for the slot of base V1[i]'s root ahead of its use (of the last
  // base's, past the end): the bases come in order, their roots at random,
  // and a slot asked for some bases early is in the cache when its turn
  // comes.
  void Anticipa(std::size_t i) const {
    const std::int64_t r = Modulo(i < V1_.size() ? i : V1_.size() - 1);
    __builtin_prefetch(radici_.data() + (r <= RADICE_MASSIMA ? r : 0));
  }

  // How many bases ahead a slot is asked for.
  static constexpr std::size_t ANTICIPO = 16;

 private:
  // |V1[i]|: the root whose square base V1[i] pairs with.
  [[nodiscard]] std::int64_t Modulo(std::size_t i) const {
    const std::int32_t a = V1_[i];
    return a < 0 ? -std::int64_t{a} : a;
  }

  std::span<const std::int32_t> V1_;
  std::span<const VoceRadice> radici_;
};

// The report's bytes [da, da + n) into `uscita`, from base i on, whose run
// starts at byte `inizio` and holds byte da; up to OLTRE bytes after them
// may be written too.
// The first copies of a run are laid down with stores of a fixed size, one a
// copy, and a long run then doubles what is already laid down, so that it
// costs little more than its bytes.
void Componi(const Coppie& coppie, std::size_t i, std::uint64_t inizio, std::uint64_t da, std::span<char> uscita) {
  Schema schema{};
  std::size_t scritti = 0;
  for (; scritti < uscita.size(); ++i) {
    coppie.Anticipa(i + Coppie::ANTICIPO);
    const std::uint64_t byte = coppie.Byte(i);
    if (byte == 0) continue;
    // Base i is the one whose run holds byte da, or one after it.
    const std::uint64_t fine = inizio + byte;
    const std::size_t L = coppie.Scrivi(i, schema);
    // From offset o in this run: the pair rotated by o mod L, repeated.
    const std::uint64_t o = da + scritti - inizio;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(fine - inizio - o, uscita.size() - scritti));
    char* const d = uscita.data() + scritti;
    // A run after the first of a block starts at its own beginning: no
    // division there.
    const char* const rotato = schema.data() + static_cast<std::size_t>(o < L ? o : o % L);
    constexpr std::size_t BREVE = 256;
    std::size_t fatti = 0;
    for (; fatti < std::min(n, BREVE); fatti += L) std::memcpy(d + fatti, rotato, OLTRE);
    if (fatti < n) {
      // Whole copies only, so that what follows repeats them.
      fatti -= fatti % L;
      const std::size_t periodo = fatti;
      while (fatti < n) {
        const std::size_t k = std::min(fatti / periodo * periodo, n - fatti);
        std::memcpy(d + fatti, d, k);
        fatti += k;
      }
    }
    scritti += n;
    inizio = fine;
  }
}

// The fewest squares of the second list that a thread counts the roots of:
// each piece has a count for every root, 181 KiB, that is zeroed and then
// summed.
constexpr std::size_t QUADRATI_A_PEZZO = 65536;

constexpr std::size_t RADICI = RADICE_MASSIMA + 1;

using Radici = std::vector<VoceRadice, SenzaZeri<VoceRadice>>;
using Conteggi = std::vector<std::uint32_t, SenzaZeri<std::uint32_t>>;

// Root r's slot from the counts of every piece: how many times r*r occurs in
// the whole list, and the pair's text after its sign.
void ScriviVoce(VoceRadice& radice, std::size_t r, const Conteggi& parziali, std::size_t pezzi) {
  radice = VoceRadice{};
  for (std::size_t u = 0; u < pezzi; ++u) radice.volte += parziali[u * RADICI + r];
  char* const inizio = radice.coda.data();
  const auto q = static_cast<std::int64_t>(r);
  char* p = std::to_chars(inizio, inizio + 6, q).ptr;
  *p++ = ',';
  p = std::to_chars(p, p + 11, q * q).ptr;
  *p++ = ')';
  *p++ = ' ';
  radice.lunghezza = static_cast<std::uint8_t>(p - inizio);
}

// Every pair printed for a base a is the same text "(a,a*a) ", once per
// occurrence of a*a in the second list: how many times each square occurs is
// all that the list has to tell, and its positions only repeat the text.
// Each thread counts the squares of a piece of the list on its own, in
// counts that it zeroes itself; then each sums the counts of a range of
// roots and writes their slots, every one of them, so that neither vector
// needs zeroing when it is made.
Radici ContaQuadrati(std::span<const std::int32_t> quadrati, unsigned fili) {
  const std::size_t pezzi = std::min<std::size_t>(fili, quadrati.size() / QUADRATI_A_PEZZO + 1);
  auto parziali = Alloca(INDICE, [&] { return Conteggi(pezzi * RADICI); });
  auto radici = Alloca(INDICE, [] { return Radici(RADICI); });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    std::uint32_t* const mio = parziali.data() + t * RADICI;
    std::fill(mio, mio + RADICI, 0);
    for (std::size_t j = quadrati.size() * t / pezzi; j < quadrati.size() * (t + 1) / pezzi; ++j) {
      if (const std::int32_t r = Radice(quadrati[j]); r >= 0) ++mio[r];
    }
  });
  OgniPezzo(pezzi, pezzi, [&](std::size_t t) {
    for (std::size_t r = RADICI * t / pezzi; r < RADICI * (t + 1) / pezzi; ++r) {
      ScriviVoce(radici[r], r, parziali, pezzi);
    }
  });
  return radici;
}

// Bases per segment: the report's bytes are summed a segment at a time, and a
// block's first base is found by walking from its segment's start.
constexpr std::size_t SEGMENTO = 4096;

// The first list's segments, the last one shorter.
std::size_t Segmenti(const Coppie& coppie) { return (coppie.Basi() + SEGMENTO - 1) / SEGMENTO; }

// The report cut into blocks of `capacita` bytes, block k its bytes
// [k capacita, (k + 1) capacita): each is composed on its own, whatever
// thread composes it, from the first byte of each segment of the first list,
// inizi[s], which the constructor sums on up to `fili` threads.
class Blocchi {
 public:
  Blocchi(const Coppie& coppie, std::size_t capacita, unsigned fili)
      : coppie_(coppie),
        capacita_(capacita),
        inizi_(Alloca(INDICE, [&] { return std::vector<std::uint64_t>(Segmenti(coppie) + 1); })) {
    const std::size_t segmenti = inizi_.size() - 1;
    OgniPezzo(segmenti, fili, [&](std::size_t s) {
      std::uint64_t b = 0;
      for (std::size_t i = s * SEGMENTO; i < std::min(coppie.Basi(), (s + 1) * SEGMENTO); ++i) {
        coppie.Anticipa(i + Coppie::ANTICIPO);
        b += coppie.Byte(i);
      }
      inizi_[s + 1] = b;
    });
    for (std::size_t s = 0; s < segmenti; ++s) inizi_[s + 1] += inizi_[s];
    numero_ = (inizi_.back() + capacita - 1) / capacita;
  }

  [[nodiscard]] std::uint64_t Numero() const { return numero_; }

  [[nodiscard]] std::size_t Lunghezza(std::uint64_t k) const {
    return static_cast<std::size_t>(std::min<std::uint64_t>(capacita_, inizi_.back() - k * capacita_));
  }

  // Block k into `uscita`, which has OLTRE bytes of room after the block.
  void Blocco(std::uint64_t k, std::span<char> uscita) const {
    const std::uint64_t da = k * capacita_;
    const auto s = static_cast<std::size_t>(std::upper_bound(inizi_.begin(), inizi_.end(), da) - inizi_.begin() - 1);
    std::size_t i = s * SEGMENTO;
    std::uint64_t inizio = inizi_[s];
    while (inizio + coppie_.Byte(i) <= da) inizio += coppie_.Byte(i++);
    Componi(coppie_, i, inizio, da, uscita.first(Lunghezza(k)));
  }

 private:
  const Coppie& coppie_;
  std::size_t capacita_;
  std::vector<std::uint64_t> inizi_;
  std::uint64_t numero_ = 0;
};

// On one thread: each block composed, then written, in one buffer.
void ScriviInSequenza(const Blocchi& blocchi, std::size_t passo, const Destinazione& scrivi) {
  std::vector<char> buffer = Alloca(USCITA, [&] { return std::vector<char>(passo); });
  for (std::uint64_t k = 0; k < blocchi.Numero(); ++k) {
    blocchi.Blocco(k, buffer);
    scrivi(std::string_view(buffer.data(), blocchi.Lunghezza(k)));
  }
}

// Waits until `a` holds at least `atteso`.
void Attendi(const std::atomic<std::uint64_t>& a, std::uint64_t atteso) {
  for (std::uint64_t v = a.load(std::memory_order_acquire); v < atteso; v = a.load(std::memory_order_acquire)) {
    a.wait(v, std::memory_order_acquire);
  }
}

// The ring of buffers that the blocks are composed into, made before any
// thread starts, and handed on in order from. Slot j holds block pronto[j] -
// 1, composed; block libero[j] is the next to be composed in it, once the
// block before it there has been handed on. Each thread waits on one slot's
// word alone, so that a block handed on wakes only the thread that composes
// into its slot.
class Anello {
 public:
  Anello(const Blocchi& blocchi, std::size_t compositori, std::size_t passo)
      : blocchi_(blocchi),
        posti_(compositori + 2),
        passo_(passo),
        buffer_(Alloca(USCITA, [&] { return std::vector<char>(posti_ * passo_); })),
        pronto_(Alloca(USCITA, [&] { return std::vector<std::atomic<std::uint64_t>>(posti_); })),
        libero_(Alloca(USCITA, [&] { return std::vector<std::atomic<std::uint64_t>>(posti_); })) {
    for (std::size_t j = 0; j < posti_; ++j) {
      pronto_[j].store(0);
      libero_[j].store(j);
    }
  }

  // The writer: hands the blocks on in order, composing the one it waits for
  // itself when no other thread has taken it, so that the report is written
  // even when no other thread could be had. A failure to write stops every
  // composer and is returned.
  std::exception_ptr Scrittore(const Destinazione& scrivi) noexcept {
    try {
      for (std::uint64_t k = 0; k < blocchi_.Numero(); ++k) {
        std::uint64_t c = k;
        if (pronto_[Posto(k)].load(std::memory_order_acquire) != k + 1 && prossimo_.compare_exchange_strong(c, k + 1)) {
          ComponiBlocco(k);
        }
        Attendi(pronto_[Posto(k)], k + 1);
        scrivi(std::string_view(buffer_.data() + Posto(k) * passo_, blocchi_.Lunghezza(k)));
        Libera(Posto(k), k + posti_);
      }
    } catch (...) {
      basta_.store(true);
      for (std::size_t j = 0; j < posti_; ++j) Libera(j, blocchi_.Numero() + posti_);
      return std::current_exception();
    }
    return nullptr;
  }

  // A composer: takes the next block not yet taken, in order, and composes
  // it once its slot is free, until every block is taken or the writer has
  // failed.
  void Compositore() noexcept {
    for (std::uint64_t k; (k = prossimo_.fetch_add(1)) < blocchi_.Numero();) {
      Attendi(libero_[Posto(k)], k);
      if (basta_.load()) return;
      ComponiBlocco(k);
    }
  }

 private:
  [[nodiscard]] std::size_t Posto(std::uint64_t k) const { return static_cast<std::size_t>(k % posti_); }

  void ComponiBlocco(std::uint64_t k) {
    const std::size_t j = Posto(k);
    blocchi_.Blocco(k, std::span<char>(buffer_).subspan(j * passo_, passo_));
    pronto_[j].store(k + 1, std::memory_order_release);
    pronto_[j].notify_all();
  }

  void Libera(std::size_t j, std::uint64_t prossimo) {
    libero_[j].store(prossimo, std::memory_order_release);
    libero_[j].notify_all();
  }

  const Blocchi& blocchi_;
  std::size_t posti_;
  std::size_t passo_;  // from one buffer of the ring to the next
  std::vector<char> buffer_;
  std::vector<std::atomic<std::uint64_t>> pronto_;
  std::vector<std::atomic<std::uint64_t>> libero_;
  std::atomic<std::uint64_t> prossimo_{0};  // the next block to compose
  std::atomic<bool> basta_{false};          // the writer has failed: compose no more
};

// The most threads that compose blocks while another writes them. One thread
// composes some 3 GB/s of pairs and the writer passes on about 4.5 GB/s of
// blocks composed elsewhere, so four keep it fed; more would only wait for
// room in the ring, and each of them woken is a system call on the
// writer's path.
constexpr std::uint64_t COMPOSITORI = 4;

// The blocks composed on up to `fili` threads and handed to `scrivi` in
// order, from one thread: the first to start writes, the others compose.
void ScriviBlocchi(const Blocchi& blocchi, unsigned fili, std::size_t capacita, const Destinazione& scrivi) {
  const std::size_t passo = capacita + OLTRE;
  const auto compositori = static_cast<std::size_t>(std::min({std::uint64_t{fili} - 1, COMPOSITORI, blocchi.Numero()}));
  if (compositori == 0) {
    ScriviInSequenza(blocchi, passo, scrivi);
    return;
  }
  Anello anello(blocchi, compositori, passo);
  std::exception_ptr errore;
  std::atomic<std::size_t> ruolo{0};
  SuPiuFili(compositori + 1, [&]() noexcept {
    if (ruolo.fetch_add(1) == 0) {
      errore = anello.Scrittore(scrivi);
    } else {
      anello.Compositore();
    }
  });
  if (errore) std::rethrow_exception(errore);
}

}  // namespace

void StampaTrabelle(const vint& V1, const vint& V2, unsigned fili, const Destinazione& scrivi, std::size_t capacita) {
  if (V1.empty() || V2.empty()) return;
  fili = std::max(1U, fili);
  capacita = std::max(capacita, COPPIA_MASSIMA);
  const Radici radici = ContaQuadrati(V2.values(), fili);
  const Coppie coppie(V1, radici);
  const Blocchi blocchi(coppie, capacita, fili);
  if (blocchi.Numero() == 0) return;
  ScriviBlocchi(blocchi, fili, capacita, scrivi);
}

}  // namespace trabelle
