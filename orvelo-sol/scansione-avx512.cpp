// The AVX-512 path of the search's loops: sixteen points a step.
#include "intrinseci.hpp"

#if defined(__x86_64__)

#include <algorithm>
#include <bit>

#include "giro.hpp"
#include "vie.hpp"

namespace orvelo::vie {

namespace {

#define AVX512_BMI2 target("avx512f,avx512vl,avx512dq,bmi2")

// The single-precision squared distances from q of the sixteen points from
// position b, as bit patterns: those of `presenti` read, those not in
// `vive` the greatest. The points are read without waiting for their live
// bits, which come from another array.
__attribute__((AVX512_BMI2, always_inline)) inline __m512i Quadrati(const Posizioni& p, std::uint32_t b,
                                                                    __mmask16 presenti, __mmask16 vive, __m512i qx,
                                                                    __m512i qy) {
  const __m512 dx = _mm512_cvtepi32_ps(_mm512_sub_epi32(_mm512_maskz_loadu_epi32(presenti, p.x + b), qx));
  const __m512 dy = _mm512_cvtepi32_ps(_mm512_sub_epi32(_mm512_maskz_loadu_epi32(presenti, p.y + b), qy));
  const __m512i quadrati = _mm512_castps_si512(_mm512_fmadd_ps(dx, dx, _mm512_mul_ps(dy, dy)));
  return _mm512_mask_mov_epi32(_mm512_set1_epi32(-1), vive, quadrati);
}

// The bits of a row's points whose squares, in its two pieces, are at most
// `soglia`.
__attribute__((AVX512_BMI2, always_inline)) inline std::uint32_t Candidati(__m512i basse, __m512i alte,
                                                                           __m512i soglia) {
  return static_cast<std::uint32_t>(_mm512_cmple_epu32_mask(basse, soglia)) |
         (static_cast<std::uint32_t>(_mm512_cmple_epu32_mask(alte, soglia)) << 16);
}

// Each row in one or two pieces of sixteen; the least square of the three,
// then the points within MARGINE of it, compared exactly when there is more
// than one. Written out row by row, so that the vectors stay in registers.
__attribute__((AVX512_BMI2, always_inline)) inline Vicino Blocco(const Posizioni& p, const std::uint32_t* numeri,
                                                                 Finestra f, Punto q) {
  const __m512i qx = _mm512_set1_epi32(q.x), qy = _mm512_set1_epi32(q.y), nessuno = _mm512_set1_epi32(-1);
  const std::uint32_t b0 = InizioRiga(f, 0), b1 = InizioRiga(f, 1), b2 = InizioRiga(f, 2);
  const std::uint32_t n0 = PuntiRiga(f, 0), n1 = PuntiRiga(f, 1), n2 = PuntiRiga(f, 2);
  const std::uint32_t l0 = _bzhi_u32(~0U, n0), l1 = _bzhi_u32(~0U, n1), l2 = _bzhi_u32(~0U, n2);
  const auto v0 = static_cast<std::uint32_t>(BitDa(p.vivi, b0)) & l0;
  const auto v1 = static_cast<std::uint32_t>(BitDa(p.vivi, b1)) & l1;
  const auto v2 = static_cast<std::uint32_t>(BitDa(p.vivi, b2)) & l2;
  const auto M = [](std::uint32_t m) { return static_cast<__mmask16>(m); };
  const __m512i k0 = Quadrati(p, b0, M(l0), M(v0), qx, qy);
  const __m512i k1 = Quadrati(p, b1, M(l1), M(v1), qx, qy);
  const __m512i k2 = Quadrati(p, b2, M(l2), M(v2), qx, qy);
  __m512i minimi = _mm512_min_epu32(_mm512_min_epu32(k0, k1), k2);
  __m512i a0 = nessuno, a1 = nessuno, a2 = nessuno;
  if (std::max({n0, n1, n2}) > 16) [[unlikely]] {
    a0 = Quadrati(p, b0 + 16, M(l0 >> 16), M(v0 >> 16), qx, qy);
    a1 = Quadrati(p, b1 + 16, M(l1 >> 16), M(v1 >> 16), qx, qy);
    a2 = Quadrati(p, b2 + 16, M(l2 >> 16), M(v2 >> 16), qx, qy);
    minimi = _mm512_min_epu32(minimi, _mm512_min_epu32(_mm512_min_epu32(a0, a1), a2));
  }
  const std::uint32_t minimo = _mm512_reduce_min_epu32(minimi);
  if (minimo == ~0U) return NESSUN_VICINO;
  const __m512i soglia = _mm512_set1_epi32(static_cast<int>(minimo + MARGINE));
  const std::uint32_t c0 = Candidati(k0, a0, soglia), c1 = Candidati(k1, a1, soglia), c2 = Candidati(k2, a2, soglia);
  if (std::popcount(c0) + std::popcount(c1) + std::popcount(c2) == 1) [[likely]] {
    return Unico(p, b0, b1, b2, c0, c1, c2, q);
  }
  const Vicino v = Confronta(p, numeri, b0, c0, 0, q, NESSUN_VICINO);
  return Confronta(p, numeri, b2, c2, 2, q, Confronta(p, numeri, b1, c1, 1, q, v));
}

// A run is read in pieces of at most 2^BIT_POSTO points, so that a
// point's offset in its piece rides in the low bits of its key: one
// minimum then gives both the least key and its first position. A second
// minimum over the keys with the offset's bits flipped gives the last
// position with the least key: another point has it too when the two
// differ. The keys stay below 2^55 (squares below 2^50, and the roots'
// keys of squares below 2^63), so that they fit beside the offset.
constexpr int BIT_POSTO = 9;

// The live bits of positions [i, i + 64), those past `e` included: the
// word that holds i, and the next one where the run goes on into it.
inline std::uint64_t BitVivi(const std::uint64_t* vivi, std::size_t i, std::size_t e) {
  const std::size_t w = i / 64, s = i % 64;
  std::uint64_t bit = vivi[w] >> s;
  if (s != 0 && (w + 1) * 64 < e) bit |= vivi[w + 1] << (64 - s);
  return bit;
}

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
      const __m512i base = _mm512_set1_epi64(static_cast<long long>(BASE_RADICI));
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
  constexpr long long NESSUNO64 = -1;
  const __m512i qx = _mm512_set1_epi32(q.x), qy = _mm512_set1_epi32(q.y);
  const __m512i rovescio = _mm512_set1_epi64((1LL << BIT_POSTO) - 1);
  const __m512i passo = _mm512_set1_epi64(16);
  __m512i pari = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0), dispari = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
  __m512i prime_p = _mm512_set1_epi64(NESSUNO64), prime_d = prime_p, ultime_p = prime_p, ultime_d = prime_p;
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
  if (prima == static_cast<std::uint64_t>(NESSUNO64)) return {NESSUNA, fine, false};
  const std::uint64_t ultima = _mm512_reduce_min_epu64(_mm512_min_epu64(ultime_p, ultime_d));
  constexpr std::uint64_t POSTO = (std::uint64_t{1} << BIT_POSTO) - 1;
  return {prima >> BIT_POSTO, b + (prima & POSTO), (prima ^ ultima) != POSTO};
}

// The pieces in order: an earlier piece's first position comes first, and
// a later piece with the same least key makes a tie.
template <bool Medie>
__attribute__((AVX512_BMI2)) Minimo Scansione(const Posizioni& p, std::size_t b, std::size_t e, Punto q) {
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
__attribute__((AVX512_BMI2)) std::size_t PariVicina(const Posizioni& p, const std::uint32_t* numeri, std::size_t b,
                                                    std::size_t e, Punto q, Chiave chiave) {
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

// The tour with the loop over a block above inlined in its steps: all of
// it in one function, where the path's instructions may be used.
struct Righe512 {
  __attribute__((AVX512_BMI2)) Vicino operator()(const Posizioni& p, const std::uint32_t* numeri, Finestra f,
                                                 Punto q) const {
    return Blocco(p, numeri, f, q);
  }
};
__attribute__((AVX512_BMI2, flatten)) double Giro(Indice& indice, std::vector<std::uint32_t>* ordine) {
  return indice.PercorriCon(Righe512{}, ordine);
}

}  // namespace

Scansioni Avx512() { return {Blocco, Scansione<false>, Scansione<true>, PariVicina, Giro}; }

}  // namespace orvelo::vie

#endif
