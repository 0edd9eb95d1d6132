#include "scansione.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

#if defined(__x86_64__)
// g++ 12 takes the undefined vectors that its own vector headers start
// many operations from for variables read before they are set, and says
// so where the headers are: the warnings are off from here on.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#endif

namespace orvelo {

using namespace comune;

namespace {

constexpr Chiave NESSUNA = std::numeric_limits<Chiave>::max();

// The loop without a branch on the points: a visited point's key is the
// greatest, and the least so far and where it is become conditional moves.
template <class Chiavi>
Minimo Scalare(const Posizioni& p, std::size_t b, std::size_t e, Punto q, Chiavi chiave_di) {
  Minimo m{NESSUNA, e, false};
  for (std::size_t i = b; i < e; ++i) {
    const Chiave chiave = chiave_di(std::int64_t{p.x[i]} - q.x, std::int64_t{p.y[i]} - q.y);
    const Chiave k = Vivo(p.vivi, i) ? chiave : NESSUNA;
    m.pari = k == m.chiave || (k > m.chiave && m.pari);
    m.pos = k < m.chiave ? i : m.pos;
    m.chiave = k < m.chiave ? k : m.chiave;
  }
  // Only visited points: their greatest keys are no tie.
  if (m.pos == e) m.pari = false;
  return m;
}

Minimo VicinaPortabile(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  return Scalare(p, b, e, q, [](std::int64_t dx, std::int64_t dy) { return static_cast<Chiave>(dx * dx + dy * dy); });
}

std::size_t PariVicinaPortabile(const Posizioni& p, const std::uint32_t* numeri, std::size_t b, std::size_t e, Punto q,
                                Chiave chiave) {
  std::uint32_t numero = std::numeric_limits<std::uint32_t>::max();
  std::size_t pos = e;
  for (std::size_t i = b; i < e; ++i) {
    if (!Vivo(p.vivi, i)) continue;
    const std::int64_t dx = std::int64_t{p.x[i]} - q.x, dy = std::int64_t{p.y[i]} - q.y;
    if (static_cast<Chiave>(dx * dx + dy * dy) == chiave && numeri[i] <= numero) {
      numero = numeri[i];
      pos = i;
    }
  }
  return pos;
}

// The key of a square below 2^63, as ChiaveLenta makes it.
inline Chiave ChiaveDelQuadrato(std::uint64_t q) {
  if (q < SOGLIA) return q;
  return SOGLIA +
         (std::bit_cast<std::uint64_t>(std::sqrt(static_cast<double>(q))) - std::bit_cast<std::uint64_t>(0x1p25));
}

Minimo MediaPortabile(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  return Scalare(p, b, e, q, [](std::int64_t dx, std::int64_t dy) {
    return ChiaveDelQuadrato(static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy));
  });
}

// The live bits of positions [i, i + 64), those past `e` included: the
// word that holds i, and the next one where the run goes on into it.
inline std::uint64_t BitVivi(const std::uint64_t* vivi, std::size_t i, std::size_t e) {
  const std::size_t w = i / 64, s = i % 64;
  std::uint64_t bit = vivi[w] >> s;
  if (s != 0 && (w + 1) * 64 < e) bit |= vivi[w + 1] << (64 - s);
  return bit;
}

// Each lane of the vector paths keeps the least key it has met, the first
// position with it and whether it met it twice; the lanes are then merged
// in this order: the least key, the first position, a tie when two lanes
// or one lane twice have the least key.
template <std::size_t L>
Minimo Unisci(const std::array<Chiave, L>& chiavi, const std::array<std::uint64_t, L>& pos,
              const std::array<bool, L>& pari, std::size_t e) {
  Minimo m{NESSUNA, e, false};
  for (std::size_t l = 0; l < L; ++l) {
    if (chiavi[l] < m.chiave) {
      m = {chiavi[l], static_cast<std::size_t>(pos[l]), pari[l]};
    } else if (chiavi[l] == m.chiave && m.chiave != NESSUNA) {
      m.pari = true;
      m.pos = std::min(m.pos, static_cast<std::size_t>(pos[l]));
    }
  }
  return m;
}

#if defined(__x86_64__)

#define AVX512_BMI2 target("avx512f,avx512vl,avx512dq,bmi2")

// A run is read in pieces of at most 2^BIT_POSTO points, so that a
// point's offset in its piece rides in the low bits of its key: one
// minimum then gives both the least key and its first position. A second
// minimum over the keys with the offset's bits flipped gives the last
// position with the least key: another point has it too when the two
// differ. The keys stay below 2^55 (squares below 2^50, and the roots'
// keys of squares below 2^63), so that they fit beside the offset.
constexpr int BIT_POSTO = 9;

// The keys of the differences in the low 32 bits of each lane, beside
// their offsets. Their squares are exact in 64 bits; from 2^50 up, when
// `Medie`, they take the key of their double root, converted and rooted
// as the scalar code does it, each step correctly rounded.
template <bool Medie>
__attribute__((AVX512_BMI2, always_inline)) inline __m512i Chiavi512(__m512i dx, __m512i dy, __m512i posti,
                                                                     __mmask8 vive) {
  __m512i k = _mm512_add_epi64(_mm512_mul_epi32(dx, dx), _mm512_mul_epi32(dy, dy));
  if constexpr (Medie) {
    const __mmask8 grandi = _mm512_mask_cmpge_epu64_mask(vive, k, _mm512_set1_epi64(static_cast<long long>(SOGLIA)));
    if (grandi != 0) {
      const __m512i base = _mm512_set1_epi64(static_cast<long long>(SOGLIA - std::bit_cast<std::uint64_t>(0x1p25)));
      const __m512i radici = _mm512_castpd_si512(_mm512_sqrt_pd(_mm512_cvtepu64_pd(k)));
      k = _mm512_mask_add_epi64(k, grandi, radici, base);
    }
  }
  return _mm512_or_si512(_mm512_slli_epi64(k, BIT_POSTO), posti);
}

// Sixteen points a step of a piece [b, e) of a run that ends at `fine`:
// their differences from q fit 32 bits, the even lanes' in the low half
// of each 64-bit lane and the odd lanes' shifted down into it.
template <bool Medie>
__attribute__((AVX512_BMI2)) Minimo Pezzo512(const Posizioni& p, std::size_t b, std::size_t e, std::size_t fine,
                                             Punto q) {
  constexpr long long NESSUNO = -1;
  const __m512i qx = _mm512_set1_epi32(q.x), qy = _mm512_set1_epi32(q.y);
  const __m512i rovescio = _mm512_set1_epi64((1LL << BIT_POSTO) - 1);
  const __m512i passo = _mm512_set1_epi64(16);
  __m512i pari = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0), dispari = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
  __m512i prime_p = _mm512_set1_epi64(NESSUNO), prime_d = prime_p, ultime_p = prime_p, ultime_d = prime_p;
  for (std::size_t i = b; i < e; i += 16) {
    const std::size_t resto = std::min<std::size_t>(16, e - i);
    const auto bit = static_cast<unsigned>(BitVivi(p.vivi, i, e) & ((1U << resto) - 1));
    const auto maschera = static_cast<__mmask16>(bit);
    const __m512i dx = _mm512_sub_epi32(_mm512_maskz_loadu_epi32(maschera, p.x + i), qx);
    const __m512i dy = _mm512_sub_epi32(_mm512_maskz_loadu_epi32(maschera, p.y + i), qy);
    const auto mp = static_cast<__mmask8>(_pext_u32(bit, 0x5555U)), md = static_cast<__mmask8>(_pext_u32(bit, 0xAAAAU));
    const __m512i kp = Chiavi512<Medie>(dx, dy, pari, mp);
    const __m512i kd = Chiavi512<Medie>(_mm512_srli_epi64(dx, 32), _mm512_srli_epi64(dy, 32), dispari, md);
    prime_p = _mm512_mask_min_epu64(prime_p, mp, prime_p, kp);
    prime_d = _mm512_mask_min_epu64(prime_d, md, prime_d, kd);
    ultime_p = _mm512_mask_min_epu64(ultime_p, mp, ultime_p, _mm512_xor_si512(kp, rovescio));
    ultime_d = _mm512_mask_min_epu64(ultime_d, md, ultime_d, _mm512_xor_si512(kd, rovescio));
    pari = _mm512_add_epi64(pari, passo);
    dispari = _mm512_add_epi64(dispari, passo);
  }
  const std::uint64_t prima = _mm512_reduce_min_epu64(_mm512_min_epu64(prime_p, prime_d));
  if (prima == static_cast<std::uint64_t>(NESSUNO)) return {NESSUNA, fine, false};
  const std::uint64_t ultima = _mm512_reduce_min_epu64(_mm512_min_epu64(ultime_p, ultime_d));
  constexpr std::uint64_t POSTO = (std::uint64_t{1} << BIT_POSTO) - 1;
  return {prima >> BIT_POSTO, b + (prima & POSTO), (prima ^ ultima) != POSTO};
}

// The pieces in order: an earlier piece's first position comes first, and
// a later piece with the same least key makes a tie.
template <bool Medie>
__attribute__((AVX512_BMI2)) Minimo Avx512(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  constexpr std::size_t PEZZO = std::size_t{1} << BIT_POSTO;
  if (e - b <= PEZZO) [[likely]]
    return Pezzo512<Medie>(p, b, e, e, q);
  Minimo m{NESSUNA, e, false};
  for (std::size_t i = b; i < e; i += PEZZO) {
    const Minimo parte = Pezzo512<Medie>(p, i, std::min(i + PEZZO, e), e, q);
    if (parte.chiave < m.chiave) {
      m = parte;
    } else if (parte.chiave == m.chiave && parte.chiave != NESSUNA) {
      m.pari = true;
    }
  }
  return m;
}

// Sixteen points a step: the points with the key, the least of their
// numbers, and then where that number is.
__attribute__((AVX512_BMI2)) std::size_t PariVicinaAvx512(const Posizioni& p, const std::uint32_t* numeri,
                                                          std::size_t b, std::size_t e, Punto q, Chiave chiave) {
  const __m512i qx = _mm512_set1_epi32(q.x), qy = _mm512_set1_epi32(q.y);
  const __m512i cercata = _mm512_set1_epi64(static_cast<long long>(chiave));
  __m512i minimi = _mm512_set1_epi32(-1);
  bool trovato = false;
  for (std::size_t i = b; i < e; i += 16) {
    const std::size_t resto = std::min<std::size_t>(16, e - i);
    const auto maschera = static_cast<__mmask16>(BitVivi(p.vivi, i, e) & ((1U << resto) - 1));
    const __m512i dx = _mm512_sub_epi32(_mm512_maskz_loadu_epi32(maschera, p.x + i), qx);
    const __m512i dy = _mm512_sub_epi32(_mm512_maskz_loadu_epi32(maschera, p.y + i), qy);
    const __m512i dxd = _mm512_srli_epi64(dx, 32), dyd = _mm512_srli_epi64(dy, 32);
    const __mmask8 ep =
        _mm512_cmpeq_epi64_mask(_mm512_add_epi64(_mm512_mul_epi32(dx, dx), _mm512_mul_epi32(dy, dy)), cercata);
    const __mmask8 ed =
        _mm512_cmpeq_epi64_mask(_mm512_add_epi64(_mm512_mul_epi32(dxd, dxd), _mm512_mul_epi32(dyd, dyd)), cercata);
    const auto uguali = static_cast<__mmask16>(
        maschera & (_pdep_u32(static_cast<unsigned>(ep), 0x5555U) | _pdep_u32(static_cast<unsigned>(ed), 0xAAAAU)));
    if (uguali == 0) continue;
    trovato = true;
    minimi = _mm512_mask_min_epu32(minimi, uguali, minimi, _mm512_maskz_loadu_epi32(uguali, numeri + i));
  }
  if (!trovato) return e;
  const std::uint32_t numero = _mm512_reduce_min_epu32(minimi);
  for (std::size_t i = b; i < e; ++i) {
    if (numeri[i] == numero && Vivo(p.vivi, i)) return i;
  }
  return e;
}

// Four points a step. The keys compare as signed numbers, which they all
// are below 2^63; the greatest signed one marks a lane that met no point.
__attribute__((target("avx2"))) Minimo VicinaAvx2(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  constexpr long long NESSUNO = std::numeric_limits<long long>::max();
  const __m256i qx = _mm256_set1_epi64x(q.x), qy = _mm256_set1_epi64x(q.y);
  const __m256i passo = _mm256_set1_epi64x(4);
  const __m128i corsie = _mm_set_epi32(8, 4, 2, 1);
  __m256i minime = _mm256_set1_epi64x(NESSUNO);
  __m256i dove = _mm256_setzero_si256();
  __m256i pari = _mm256_setzero_si256();
  __m256i indici = _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(b)), _mm256_set_epi64x(3, 2, 1, 0));
  for (std::size_t i = b; i < e; i += 4) {
    const std::size_t resto = std::min<std::size_t>(4, e - i);
    const auto bit = static_cast<int>(BitVivi(p.vivi, i, e) & ((1U << resto) - 1));
    // Lane l takes part when bit l is set.
    const __m128i vive32 = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bit), corsie), corsie);
    const __m256i vive = _mm256_cvtepi32_epi64(vive32);
    const __m256i x = _mm256_cvtepi32_epi64(_mm_maskload_epi32(p.x + i, vive32));
    const __m256i y = _mm256_cvtepi32_epi64(_mm_maskload_epi32(p.y + i, vive32));
    const __m256i dx = _mm256_sub_epi64(x, qx), dy = _mm256_sub_epi64(y, qy);
    const __m256i k = _mm256_blendv_epi8(_mm256_set1_epi64x(NESSUNO),
                                         _mm256_add_epi64(_mm256_mul_epi32(dx, dx), _mm256_mul_epi32(dy, dy)), vive);
    const __m256i meno = _mm256_cmpgt_epi64(minime, k);
    const __m256i uguale = _mm256_and_si256(_mm256_cmpeq_epi64(k, minime), vive);
    pari = _mm256_or_si256(_mm256_andnot_si256(meno, pari), uguale);
    minime = _mm256_blendv_epi8(minime, k, meno);
    dove = _mm256_blendv_epi8(dove, indici, meno);
    indici = _mm256_add_epi64(indici, passo);
  }
  std::array<long long, 4> segnate{};
  std::array<Chiave, 4> chiavi{};
  std::array<std::uint64_t, 4> pos{};
  std::array<long long, 4> doppie{};
  std::array<bool, 4> doppi{};
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(segnate.data()), minime);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pos.data()), dove);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(doppie.data()), pari);
  for (unsigned l = 0; l < 4; ++l) {
    chiavi[l] = segnate[l] == NESSUNO ? NESSUNA : static_cast<Chiave>(segnate[l]);
    doppi[l] = doppie[l] != 0 && chiavi[l] != NESSUNA;
  }
  return Unisci(chiavi, pos, doppi, e);
}

#endif

}  // namespace

Minimo ScansioneLontana(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  return Scalare(p, b, e, q, ChiaveDi);
}

bool Disponibile(Istruzioni istruzioni) {
#if defined(__x86_64__)
  __builtin_cpu_init();
  switch (istruzioni) {
    case Istruzioni::Portabili:
      return true;
    case Istruzioni::Avx2:
      return static_cast<bool>(__builtin_cpu_supports("avx2"));
    case Istruzioni::Avx512:
      return static_cast<bool>(__builtin_cpu_supports("avx512f")) &&
             static_cast<bool>(__builtin_cpu_supports("avx512vl")) &&
             static_cast<bool>(__builtin_cpu_supports("avx512dq")) && static_cast<bool>(__builtin_cpu_supports("bmi2"));
  }
  return false;
#else
  return istruzioni == Istruzioni::Portabili;
#endif
}

// Every path, widest last.
constexpr std::array<Istruzioni, 3> TUTTE{Istruzioni::Portabili, Istruzioni::Avx2, Istruzioni::Avx512};

Istruzioni IstruzioniMigliori() { return *std::find_if(TUTTE.rbegin(), TUTTE.rend(), Disponibile); }

std::vector<Istruzioni> IstruzioniDisponibili() {
  std::vector<Istruzioni> tutte;
  std::copy_if(TUTTE.begin(), TUTTE.end(), std::back_inserter(tutte), Disponibile);
  return tutte;
}

Scansioni Scansione(Istruzioni istruzioni) {
#if defined(__x86_64__)
  if (istruzioni == Istruzioni::Avx512) return {Avx512<false>, Avx512<true>, PariVicinaAvx512};
  if (istruzioni == Istruzioni::Avx2) return {VicinaAvx2, MediaPortabile, PariVicinaPortabile};
#endif
  (void)istruzioni;
  return {VicinaPortabile, MediaPortabile, PariVicinaPortabile};
}

}  // namespace orvelo
