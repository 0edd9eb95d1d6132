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

// Eight points a step, their differences widened to 64 bits: squares of
// differences below 2^31 are exact there, and the product of the low 32
// bits of each lane is all it takes. Squares from 2^50 up, when `Medie`,
// take the key of their double root, converted and rooted as the scalar
// code does it, each step correctly rounded.
template <bool Medie>
__attribute__((target("avx512f,avx512vl,avx512dq"))) Minimo Avx512(const Posizioni& p, std::size_t b, std::size_t e,
                                                                   Punto q) {
  const __m512i qx = _mm512_set1_epi64(q.x), qy = _mm512_set1_epi64(q.y);
  const __m512i passo = _mm512_set1_epi64(8);
  const __m512i soglia = _mm512_set1_epi64(static_cast<long long>(SOGLIA));
  const __m512i base = _mm512_set1_epi64(static_cast<long long>(SOGLIA - std::bit_cast<std::uint64_t>(0x1p25)));
  __m512i minime = _mm512_set1_epi64(static_cast<long long>(NESSUNA));
  __m512i dove = _mm512_setzero_si512();
  __m512i indici =
      _mm512_add_epi64(_mm512_set1_epi64(static_cast<long long>(b)), _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0));
  __mmask8 pari = 0;
  for (std::size_t i = b; i < e; i += 8) {
    const std::size_t resto = std::min<std::size_t>(8, e - i);
    const auto maschera = static_cast<__mmask8>(BitVivi(p.vivi, i, e) & ((1U << resto) - 1));
    const __m512i x = _mm512_cvtepi32_epi64(_mm256_maskz_loadu_epi32(maschera, p.x + i));
    const __m512i y = _mm512_cvtepi32_epi64(_mm256_maskz_loadu_epi32(maschera, p.y + i));
    const __m512i dx = _mm512_sub_epi64(x, qx), dy = _mm512_sub_epi64(y, qy);
    __m512i k = _mm512_add_epi64(_mm512_mul_epi32(dx, dx), _mm512_mul_epi32(dy, dy));
    if constexpr (Medie) {
      const __mmask8 grandi = _mm512_mask_cmpge_epu64_mask(maschera, k, soglia);
      if (grandi != 0) {
        const __m512d radici = _mm512_sqrt_pd(_mm512_cvtepu64_pd(k));
        k = _mm512_mask_add_epi64(k, grandi, _mm512_castpd_si512(radici), base);
      }
    }
    k = _mm512_mask_blend_epi64(maschera, minime, k);
    const __mmask8 meno = _mm512_mask_cmplt_epu64_mask(maschera, k, minime);
    const __mmask8 uguale = _mm512_mask_cmpeq_epu64_mask(maschera, k, minime);
    pari = static_cast<__mmask8>((pari & ~meno) | uguale);
    minime = _mm512_mask_mov_epi64(minime, meno, k);
    dove = _mm512_mask_mov_epi64(dove, meno, indici);
    indici = _mm512_add_epi64(indici, passo);
  }
  // The lanes merged: the least key, the first position with it, a tie
  // when two lanes or one lane twice have it.
  const Chiave minima = _mm512_reduce_min_epu64(minime);
  if (minima == NESSUNA) return {NESSUNA, e, false};
  const __mmask8 corsie = _mm512_cmpeq_epu64_mask(minime, _mm512_set1_epi64(static_cast<long long>(minima)));
  const auto primo = static_cast<std::size_t>(_mm512_mask_reduce_min_epu64(corsie, dove));
  return {minima, primo, std::popcount(static_cast<unsigned>(corsie)) > 1 || (pari & corsie) != 0};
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
             static_cast<bool>(__builtin_cpu_supports("avx512dq"));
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
  if (istruzioni == Istruzioni::Avx512) return {Avx512<false>, Avx512<true>};
  if (istruzioni == Istruzioni::Avx2) return {VicinaAvx2, MediaPortabile};
#endif
  (void)istruzioni;
  return {VicinaPortabile, MediaPortabile};
}

}  // namespace orvelo
