#include "mirtalo-sol.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <span>
#include <vector>

#include "fili.hpp"
#include "lettore-blocchi.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace mirtalo {

using namespace comune;

namespace {

// A move token's characters that carry its numbers: 1st, 2nd, 4th, 5th.
constexpr std::size_t LUNGHEZZA_MOSSA = 5;

#if defined(__x86_64__)

// Each whitespace byte has a distinct low nibble, so one table lookup by the
// low nibble gives back the byte itself exactly for whitespace; the lookup
// gives 0 for bytes from 128 upward, which are never whitespace.
__attribute__((target("avx2"))) inline std::uint32_t SpaziAvx2(__m256i b) {
  const __m256i tabella = _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0,  //
                                           ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', '\v', '\f', '\r', 0, 0);
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(tabella, b), b)));
}

// ControllaMossa for 32 tokens at once, from their 1st, 2nd, 4th and 5th
// bytes, in signed 8-bit lanes. The differences saturate, which keeps every
// true difference outside -7..7 outside it. For the bounds, the destination
// byte less the board's middle ('E', '5') lies in -4..3 on the board; a move
// down flips it bitwise (-v - 1), so that a destination past the board on the
// side the move goes is, in both directions, a value above 3.
__attribute__((target("avx2"))) inline std::uint32_t ValideAvx2(__m256i c1, __m256i r1, __m256i c2, __m256i r2) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i dc = _mm256_subs_epi8(c2, c1);
  const __m256i dr = _mm256_subs_epi8(r2, r1);
  const __m256i passo = _mm256_abs_epi8(dc);
  const __m256i diagonale = _mm256_cmpeq_epi8(passo, _mm256_abs_epi8(dr));
  // 1..7: the step less one, unsigned, is at most 6 (a step of 0 wraps to 255).
  const __m256i lunghezza =
      _mm256_cmpeq_epi8(_mm256_subs_epu8(_mm256_sub_epi8(passo, _mm256_set1_epi8(1)), _mm256_set1_epi8(6)), zero);
  const __m256i colonna = _mm256_xor_si256(_mm256_subs_epi8(c2, _mm256_set1_epi8('E')), _mm256_cmpgt_epi8(zero, dc));
  const __m256i riga = _mm256_xor_si256(_mm256_subs_epi8(r2, _mm256_set1_epi8('5')), _mm256_cmpgt_epi8(zero, dr));
  const __m256i fuori = _mm256_cmpgt_epi8(_mm256_max_epi8(colonna, riga), _mm256_set1_epi8(3));
  const __m256i valide = _mm256_andnot_si256(fuori, _mm256_and_si256(diagonale, lunghezza));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(valide));
}

__attribute__((target("avx2"))) inline __m256i Carica(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Bytes [q, e) in runs of 64, while a run and the four bytes after it are in
// the block: those four let a token that starts near the end of a run be
// seen whole. Every token starting inside a run is judged there, in place;
// `spazioPrima` says whether the byte before q is whitespace, on entry and
// on return. Returns where it stopped.
__attribute__((target("avx2,popcnt"))) const char* ContaAvx2(const char* q, const char* e, bool& spazioPrima,
                                                             std::int64_t& MosseValide) {
  constexpr std::ptrdiff_t RUN = 64;
  std::uint64_t prima = spazioPrima ? 1 : 0;
  std::int64_t conta = 0;
  while (e - q >= RUN + static_cast<std::ptrdiff_t>(LUNGHEZZA_MOSSA) - 1) {
    const __m256i b0 = Carica(q), b1 = Carica(q + 1), b3 = Carica(q + 3), b4 = Carica(q + 4);
    const __m256i a0 = Carica(q + 32), a1 = Carica(q + 33), a3 = Carica(q + 35), a4 = Carica(q + 36);
    const std::uint64_t spazi = SpaziAvx2(b0) | (std::uint64_t{SpaziAvx2(a0)} << 32);
    // Bytes q + 64 .. q + 67 are the top four lanes of a4.
    const std::uint64_t oltre = ~(SpaziAvx2(a4) >> 28) & 0xF;
    const std::uint64_t pieni = ~spazi;
    // Tokens of five or more: the byte and the four after it are not whitespace.
    const std::uint64_t cinque = pieni & ((pieni >> 1) | (oltre << 63)) & ((pieni >> 2) | (oltre << 62)) &
                                 ((pieni >> 3) | (oltre << 61)) & ((pieni >> 4) | (oltre << 60));
    const std::uint64_t inizi = pieni & ((spazi << 1) | prima);
    const std::uint64_t valide = ValideAvx2(b0, b1, b3, b4) | (std::uint64_t{ValideAvx2(a0, a1, a3, a4)} << 32);
    conta += std::popcount(inizi & cinque & valide);
    prima = spazi >> 63;
    q += RUN;
  }
  spazioPrima = prima != 0;
  MosseValide += conta;
  return q;
}

bool Avx2Disponibile() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"); }

#else

bool Avx2Disponibile() { return false; }
const char* ContaAvx2(const char* q, const char*, bool&, std::int64_t&) { return q; }

#endif

// The reading position in the token stream, carried from one block to the
// next: a token can start in one block and end several blocks later.
class Conteggio {
 public:
  // `giudicato`: the first byte read continues a token that someone else
  // judges, as at the start of a part of a file that begins inside a token.
  explicit Conteggio(Mossa& M, bool giudicato = false)
      : M_(M), dentro_(giudicato), n_(giudicato ? LUNGHEZZA_MOSSA : 0) {}

  void Blocco(const char* p, const char* e, bool vettoriale) {
    if (vettoriale) {
      p = Finisci(p, e);
      if (!dentro_) {
        bool spazioPrima = true;
        p = ContaAvx2(p, e, spazioPrima, MosseValide_);
        // A token that runs on past p has already been judged from its start.
        if (!spazioPrima) {
          dentro_ = true;
          n_ = LUNGHEZZA_MOSSA;
        }
      }
    }
    Scalare(p, e);
  }

  [[nodiscard]] std::int64_t MosseValide() const { return MosseValide_; }

  // Whether the token in progress still waits for bytes to be judged.
  [[nodiscard]] bool InSospeso() const { return dentro_ && n_ < LUNGHEZZA_MOSSA; }

  // Reads on in the current token up to its end or e; its first five bytes
  // are kept until it can be judged. No token is started.
  const char* Finisci(const char* p, const char* e) {
    if (!dentro_) return p;
    for (; p != e && !Spazio(*p); ++p) {
      if (n_ < LUNGHEZZA_MOSSA) {
        pezzo_[n_++] = *p;
        if (n_ == LUNGHEZZA_MOSSA) Giudica(pezzo_.data());
      }
    }
    if (p != e) dentro_ = false;
    return p;
  }

  void Scalare(const char* p, const char* e) {
    for (;;) {
      p = Finisci(p, e);
      while (p != e && Spazio(*p)) ++p;
      if (p == e) return;
      dentro_ = true;
      n_ = 0;
      // A token whose first five bytes are all in the block is judged in place.
      if (e - p >= static_cast<std::ptrdiff_t>(LUNGHEZZA_MOSSA) && !Spazio(p[1]) && !Spazio(p[2]) && !Spazio(p[3]) &&
          !Spazio(p[4])) {
        Giudica(p);
        n_ = LUNGHEZZA_MOSSA;
        p += LUNGHEZZA_MOSSA;
      }
    }
  }

  // The 1st and 2nd characters give the start, the 4th and 5th the
  // destination; the 3rd is a separator that is not examined.
  void Giudica(const char* s) {
    for (std::size_t i = 0, j = 0; i <= 3; i += 2, j += 3) {
      M_[i] = static_cast<std::int16_t>(convertiLetChar(static_cast<signed char>(s[j])));
      M_[i + 1] = static_cast<std::int16_t>(convertiNumChar(static_cast<signed char>(s[j + 1])));
    }
    MosseValide_ += ControllaMossa(M_);
  }

  Mossa& M_;
  std::int64_t MosseValide_ = 0;
  bool dentro_;    // the byte before the next one read is part of a token
  std::size_t n_;  // bytes of that token seen, up to five; five means judged
  std::array<char, LUNGHEZZA_MOSSA> pezzo_{};
};

// What each thread counts a part with: memory set up before any thread runs.
struct Contatore {
  BufferLettura buffer;
  std::int64_t MosseValide = 0;
  bool errore = false;
};

// The moves that start in bytes [a, b) of a regular file of `dimensione`
// bytes: the byte before a says whether a starts a token, and a token that
// starts before b is judged with up to four bytes after it.
void ContaParte(const LettoreBlocchi& file, std::uint64_t a, std::uint64_t b, std::uint64_t dimensione, bool vettoriale,
                Contatore& c) {
  Mossa M{};
  std::span<char> blocco = c.buffer.blocco();
  bool giudicato = false;
  if (a > 0) {
    LettoreBlocchi prima(file, a - 1, a, blocco);
    if (!prima.Ricarica()) {
      c.errore = true;
      return;
    }
    giudicato = !Spazio(static_cast<unsigned char>(*prima.p));
  }
  Conteggio conteggio(M, giudicato);
  LettoreBlocchi in(file, a, b, blocco);
  while (in.Ricarica()) conteggio.Blocco(in.p, in.e, vettoriale);
  if (!in.Errore() && conteggio.InSospeso() && b < dimensione) {
    LettoreBlocchi dopo(file, b, std::min<std::uint64_t>(b + LUNGHEZZA_MOSSA - 1, dimensione), blocco);
    while (conteggio.InSospeso() && dopo.Ricarica()) (void)conteggio.Finisci(dopo.p, dopo.e);
    c.errore = dopo.Errore();
  }
  c.errore = c.errore || in.Errore();
  c.MosseValide += conteggio.MosseValide();
}

}  // namespace

int convertiLetChar(signed char c) { return (c - 'A') + 1; }

int convertiNumChar(signed char c) { return (c - '1') + 1; }

// The table tries steps 1..7 in four directions and bounds only the
// destination, only on the sides the move goes; that is exactly this.
int ControllaMossa(const Mossa& M) {
  const int c1 = M[0], r1 = M[1], c2 = M[2], r2 = M[3];
  const int dc = c2 - c1, dr = r2 - r1;
  const int passo = std::abs(dc);
  const bool diagonale = passo == std::abs(dr) && passo >= 1 && passo <= 7;
  const bool colonna = dc > 0 ? c2 <= 8 : c2 > 0;
  const bool riga = dr > 0 ? r2 <= 8 : r2 > 0;
  return diagonale && colonna && riga ? 1 : 0;
}

std::int64_t ContaMosseValide(Mossa& M, const std::string& NomeFile, unsigned fili, std::size_t blocco,
                              std::size_t parte, ScansioneBlocchi scansione) {
  LettoreBlocchi in(NomeFile, blocco);
  return ContaMosseValide(M, in, fili, blocco, parte, scansione);
}

std::int64_t ContaMosseValide(Mossa& M, LettoreBlocchi& in, unsigned fili, std::size_t blocco, std::size_t parte,
                              ScansioneBlocchi scansione) {
  const bool vettoriale = scansione == ScansioneBlocchi::Vettoriale && Avx2Disponibile();
  const auto dimensione = in.Rimanenti();
  parte = std::max<std::size_t>(parte, 1);
  Conteggio conteggio(M);
  if (!dimensione || *dimensione <= parte) {
    while (in.Ricarica()) conteggio.Blocco(in.p, in.e, vettoriale);
    return conteggio.MosseValide();
  }
  // A regular file in parts, each counted on its own: a move belongs to the
  // part it starts in. The parts end at a blank before where the file's size
  // says it ends; from there on, it is read in sequence to its real end.
  // Every thread's buffer is made before any of them starts, and a read
  // error in any part is the file's.
  const std::uint64_t taglio = in.UltimoSpazio(0, *dimensione);
  const auto quante = static_cast<std::size_t>((taglio + parte - 1) / parte);
  const std::size_t contatori = std::min<std::size_t>(std::max(1U, fili), std::max<std::size_t>(quante, 1));
  std::vector<Contatore> risorse = Alloca(BUFFER_LETTURA, [&] { return std::vector<Contatore>(contatori); });
  for (Contatore& c : risorse) c.buffer = BufferLettura(std::min(blocco, parte));
  std::atomic<std::size_t> quale{0}, prossima{0};
  SuPiuFili(contatori, [&]() noexcept {
    Contatore& c = risorse[quale.fetch_add(1)];
    for (std::size_t t; !c.errore && (t = prossima.fetch_add(1)) < quante;) {
      try {
        ContaParte(in, t * std::uint64_t{parte}, std::min<std::uint64_t>((t + 1) * std::uint64_t{parte}, taglio),
                   taglio, vettoriale, c);
      } catch (...) {
        c.errore = true;
      }
    }
  });
  std::int64_t MosseValide = 0;
  for (const Contatore& c : risorse) {
    if (c.errore) throw messaggi::Lettura(in.nome());
    MosseValide += c.MosseValide;
  }
  in.Riprendi(taglio);
  while (in.Ricarica()) conteggio.Blocco(in.p, in.e, vettoriale);
  return MosseValide + conteggio.MosseValide();
}

// The frame gives the routine no thread count: it is taken here, once, from
// the CPUs the process may run on.
std::int64_t ContaMosseValide(Mossa& M, const std::string& NomeFile) {
  return ContaMosseValide(M, NomeFile, FiliDisponibili(), BLOCCO_MOSSE, PARTE_MOSSE);
}

}  // namespace mirtalo
