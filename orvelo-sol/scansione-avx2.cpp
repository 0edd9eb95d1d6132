// The AVX2 path of the search's loops: eight points a step in a block, four
// along a run.
#include "intrinseci.hpp"

#if defined(__x86_64__)

#include <algorithm>
#include <array>
#include <bit>

#include "giro.hpp"
#include "vie.hpp"

namespace orvelo::vie {

namespace {

#define AVX2 target("avx2")

// The lanes of `bit`'s low eight bits, each all ones where its bit is set.
__attribute__((AVX2, always_inline)) inline __m256i Corsie(std::uint32_t bit) {
  const __m256i uno = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bit)), uno), uno);
}

// The single-precision squared distances from q of the eight points from
// position b, as bit patterns; a point not in `vive` has the greatest.
__attribute__((AVX2, always_inline)) inline __m256i Quadrati(const Posizioni& p, std::uint32_t b, std::uint32_t vive,
                                                             __m256i qx, __m256i qy) {
  const __m256i corsie = Corsie(vive);
  const __m256 dx = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_maskload_epi32(p.x + b, corsie), qx));
  const __m256 dy = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_maskload_epi32(p.y + b, corsie), qy));
  const __m256i quadrati = _mm256_castps_si256(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)));
  return _mm256_or_si256(quadrati, _mm256_xor_si256(corsie, _mm256_set1_epi32(-1)));
}

__attribute__((AVX2, always_inline)) inline std::uint32_t MinimoDi(__m256i v) {
  v = _mm256_min_epu32(v, _mm256_permute2x128_si256(v, v, 1));
  v = _mm256_min_epu32(v, _mm256_shuffle_epi32(v, 0x4E));
  v = _mm256_min_epu32(v, _mm256_shuffle_epi32(v, 0xB1));
  return static_cast<std::uint32_t>(_mm256_cvtsi256_si32(v));
}

// The least of the squares of one row's pieces of eight, and the bits of
// the points within MARGINE of `soglia`'s base once that is known.
struct Riga {
  std::uint32_t b, n, vive;
};

__attribute__((AVX2, always_inline)) inline Riga RigaDi(const Posizioni& p, const Finestra& f, std::uint32_t r) {
  const std::uint32_t b = InizioRiga(f, r), n = PuntiRiga(f, r);
  return {b, n, static_cast<std::uint32_t>(BitDa(p.vivi, b) & ((std::uint64_t{1} << n) - 1))};
}

__attribute__((AVX2, always_inline)) inline __m256i MinimoRiga(const Posizioni& p, const Riga& r, __m256i qx,
                                                               __m256i qy, __m256i minimi) {
  for (std::uint32_t k = 0; 8 * k < r.n; ++k)
    minimi = _mm256_min_epu32(minimi, Quadrati(p, r.b + 8 * k, r.vive >> (8 * k), qx, qy));
  return minimi;
}

__attribute__((AVX2, always_inline)) inline std::uint32_t CandidatiRiga(const Posizioni& p, const Riga& r, __m256i qx,
                                                                        __m256i qy, __m256i soglia) {
  std::uint32_t candidati = 0;
  for (std::uint32_t k = 0; 8 * k < r.n; ++k) {
    const __m256i quadrati = Quadrati(p, r.b + 8 * k, r.vive >> (8 * k), qx, qy);
    const __m256i sotto = _mm256_cmpeq_epi32(_mm256_min_epu32(quadrati, soglia), quadrati);
    candidati |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(sotto))) << (8 * k);
  }
  return candidati;
}

// Each row in up to four pieces of eight: the least square of the three,
// then, computed again, the points within MARGINE of it, compared exactly
// when there is more than one.
__attribute__((AVX2, always_inline)) inline Vicino Blocco(const Posizioni& p, const std::uint32_t* numeri, Finestra f,
                                                          Punto q) {
  const __m256i qx = _mm256_set1_epi32(q.x), qy = _mm256_set1_epi32(q.y);
  const Riga r0 = RigaDi(p, f, 0), r1 = RigaDi(p, f, 1), r2 = RigaDi(p, f, 2);
  const __m256i minimi =
      MinimoRiga(p, r2, qx, qy, MinimoRiga(p, r1, qx, qy, MinimoRiga(p, r0, qx, qy, _mm256_set1_epi32(-1))));
  const std::uint32_t minimo = MinimoDi(minimi);
  if (minimo == ~0U) return NESSUN_VICINO;
  const __m256i soglia = _mm256_set1_epi32(static_cast<int>(minimo + MARGINE));
  const std::uint32_t c0 = CandidatiRiga(p, r0, qx, qy, soglia), c1 = CandidatiRiga(p, r1, qx, qy, soglia),
                      c2 = CandidatiRiga(p, r2, qx, qy, soglia);
  if (std::popcount(c0) + std::popcount(c1) + std::popcount(c2) == 1) [[likely]] {
    return Unico(p, r0.b, r1.b, r2.b, c0, c1, c2, q);
  }
  const Vicino v = Confronta(p, numeri, r0.b, c0, 0, q, NESSUN_VICINO);
  return Confronta(p, numeri, r2.b, c2, 2, q, Confronta(p, numeri, r1.b, c1, 1, q, v));
}

// The live bits of positions [i, i + 64), those past `e` included: the
// word that holds i, and the next one where the run goes on into it.
inline std::uint64_t BitVivi(const std::uint64_t* vivi, std::size_t i, std::size_t e) {
  const std::size_t w = i / 64, s = i % 64;
  std::uint64_t bit = vivi[w] >> s;
  if (s != 0 && (w + 1) * 64 < e) bit |= vivi[w + 1] << (64 - s);
  return bit;
}

// Each lane keeps the least key it has met, the first position with it
// and whether it met it twice; the lanes are then merged in this order:
// the least key, the first position, a tie when two lanes or one lane twice
// have the least key.
Minimo Unisci(const std::array<Chiave, 4>& chiavi, const std::array<std::uint64_t, 4>& pos,
              const std::array<bool, 4>& pari, std::size_t e) {
  Minimo m{NESSUNA, e, false};
  for (std::size_t l = 0; l < 4; ++l) {
    if (chiavi[l] < m.chiave) {
      m = {chiavi[l], static_cast<std::size_t>(pos[l]), pari[l]};
    } else if (chiavi[l] == m.chiave && m.chiave != NESSUNA) {
      m.pari = true;
      m.pos = std::min(m.pos, static_cast<std::size_t>(pos[l]));
    }
  }
  return m;
}

// Four points a step. The keys compare as signed numbers, which they all
// are below 2^63; the greatest signed one marks a lane that met no point.
__attribute__((AVX2)) Minimo Vicina(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
  constexpr long long NESSUNO64 = std::numeric_limits<long long>::max();
  const __m256i qx = _mm256_set1_epi64x(q.x), qy = _mm256_set1_epi64x(q.y);
  const __m256i passo = _mm256_set1_epi64x(4);
  const __m128i corsie = _mm_set_epi32(8, 4, 2, 1);
  __m256i minime = _mm256_set1_epi64x(NESSUNO64);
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
    const __m256i k = _mm256_blendv_epi8(_mm256_set1_epi64x(NESSUNO64),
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
    chiavi[l] = segnate[l] == NESSUNO64 ? NESSUNA : static_cast<Chiave>(segnate[l]);
    doppi[l] = doppie[l] != 0 && chiavi[l] != NESSUNA;
  }
  return Unisci(chiavi, pos, doppi, e);
}

// The tour with the loop over a block above inlined in its steps: all of
// it in one function, where the path's instructions may be used.
struct Righe256 {
  __attribute__((AVX2)) Vicino operator()(const Posizioni& p, const std::uint32_t* numeri, Finestra f, Punto q) const {
    return Blocco(p, numeri, f, q);
  }
};
__attribute__((AVX2, flatten)) double Giro(Indice& indice, std::vector<std::uint32_t>* ordine) {
  return indice.PercorriCon(Righe256{}, ordine);
}

}  // namespace

Scansioni Avx2() { return {Blocco, Vicina, MediaPortabile, PariVicinaPortabile, Giro}; }

}  // namespace orvelo::vie

#endif
