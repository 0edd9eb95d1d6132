// The distance and the tour in-process: against the literal quadratic scan,
// on point sets of every shape that makes a spatial index stumble, built on
// every thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "distanza.hpp"
#include "forme.hpp"
#include "oracoli.hpp"
#include "percorso.hpp"
#include "testi.hpp"

namespace {

using namespace comune;
using namespace orvelo;

using forme::DaValori;
using forme::Forma;
using forme::FORME;
using forme::Uniforme;
using prova::FILI;

TEST(Distanza, EsattaOltreI32Bit) {
  // Bit-identical to 32-bit arithmetic wherever the square fits 32 bits.
  EXPECT_EQ(Distanza(0, 0, 3, 4), 5.0);
  EXPECT_EQ(Distanza(0, 0, 46340, 0), std::sqrt(2147395600.0));
  EXPECT_EQ(Distanza(-7, 3, 20000, 30000), std::sqrt(static_cast<double>(20007 * 20007 + 29997 * 29997)));
  // Past 32 bits, the exact square rounded once to double.
  EXPECT_EQ(Distanza(0, 0, 2000000000, 0), 2000000000.0);
  EXPECT_EQ(Distanza(-2147483648, -2147483648, 2147483647, 2147483647), std::sqrt(2.0 * 4294967295.0 * 4294967295.0));
  EXPECT_EQ(Distanza(2147483647, 0, -2147483648, 0), 4294967295.0);
}

TEST(CalcolaPercorso, CasiNoti) {
  EXPECT_EQ(CalcolaPercorso(DaValori({5}, {7}), 1), 0.0);
  EXPECT_EQ(CalcolaPercorso(DaValori({0, 3}, {0, 4}), 1), 10.0);
  EXPECT_EQ(CalcolaPercorso(DaValori({0, 0, 0, 0}, {0, 1, -1, 3}), 1), 10.0);
  // Point 1 starts even when it lies far from the others.
  EXPECT_EQ(CalcolaPercorso(DaValori({100, 0, 1}, {0, 0, 0}), 1), 100.0 + 1.0 + 99.0);
  EXPECT_EQ(CalcolaPercorso(Punti{}, 1), 0.0);
  EXPECT_TRUE(OrdinePercorso(Punti{}, 1).empty());
  const Giro vuoto = CalcolaGiro(Punti{}, 1);
  EXPECT_TRUE(vuoto.ordine.empty());
  EXPECT_EQ(vuoto.lunghezza, 0.0);
}

TEST(CalcolaPercorso, UgualeAllaScansioneLetterale) {
  for (const Forma& forma : FORME) {
    SCOPED_TRACE(forma.nome);
    for (std::uint32_t seme = 1; seme <= 60; ++seme) {
      SCOPED_TRACE(seme);
      std::mt19937 gen(seme);
      const int n = std::uniform_int_distribution<int>(1, seme % 10 == 0 ? 3000 : 200)(gen);
      Punti p;
      forma.genera(gen, n, p.x, p.y);
      const unsigned fili = FILI[seme % std::size(FILI)];
      const auto ordine = oracolo::Percorso(p.x, p.y);
      const double lunghezza = oracolo::CalcolaPercorso(p.x, p.y);
      for (const Istruzioni istruzioni : IstruzioniDisponibili()) {
        SCOPED_TRACE(static_cast<int>(istruzioni));
        ASSERT_EQ(OrdinePercorso(p, fili, istruzioni), ordine) << fili << " fili";
        ASSERT_EQ(CalcolaPercorso(p, fili, istruzioni), lunghezza) << fili << " fili";
        // The whole tour: the same order and length, and the points given
        // back each at its number.
        const Giro giro = CalcolaGiro(p, fili, istruzioni);
        ASSERT_EQ(giro.ordine, ordine) << fili << " fili";
        ASSERT_EQ(giro.lunghezza, lunghezza) << fili << " fili";
        ASSERT_EQ(giro.punti.x, p.x) << fili << " fili";
        ASSERT_EQ(giro.punti.y, p.y) << fili << " fili";
      }
    }
  }
}

// Sets large enough that the grid has columns of many cells, sorted column
// by column on every thread count.
TEST(CalcolaPercorso, UgualeAllaScansioneLetteraleSuInsiemiGrandi) {
  for (const Forma& forma : FORME) {
    SCOPED_TRACE(forma.nome);
    std::mt19937 gen(7);
    Punti p;
    forma.genera(gen, 9000, p.x, p.y);
    const auto atteso = oracolo::Percorso(p.x, p.y);
    const double lunghezza = oracolo::CalcolaPercorso(p.x, p.y);
    for (const unsigned fili : FILI) {
      for (const Istruzioni istruzioni : IstruzioniDisponibili()) {
        SCOPED_TRACE(static_cast<int>(istruzioni));
        ASSERT_EQ(OrdinePercorso(p, fili, istruzioni), atteso) << fili << " fili";
        ASSERT_EQ(CalcolaPercorso(p, fili, istruzioni), lunghezza) << fili << " fili";
      }
    }
  }
}

// The tour through points of a W x W square of integer places, found with a
// grid of its places instead of the index. The tour takes every point of a
// place at once, in number order, since they are nearer to each other than
// to anything else; so each place is full or empty. The next place is sought
// ring by ring around the current one: a place in ring r lies at least r
// away, so the search ends when the next ring is beyond the best found.
std::vector<std::uint32_t> PercorsoSuUnaGriglia(const vint& x, const vint& y, std::int32_t W) {
  const auto posto = [W](std::int64_t a, std::int64_t b) { return static_cast<std::size_t>(a * W + b); };
  std::vector<std::vector<std::uint32_t>> qui(static_cast<std::size_t>(W) * static_cast<std::size_t>(W));
  for (std::size_t k = 1; k <= x.size(); ++k) qui[posto(x[k], y[k])].push_back(static_cast<std::uint32_t>(k));
  std::vector<std::uint32_t> ordine;
  std::int64_t cx = x[1], cy = y[1];
  while (ordine.size() < x.size()) {
    auto& numeri = qui[posto(cx, cy)];
    ordine.insert(ordine.end(), numeri.begin(), numeri.end());
    numeri.clear();
    std::int64_t chiave = std::numeric_limits<std::int64_t>::max(), bx = 0, by = 0;
    std::uint32_t numero = 0;
    for (std::int64_t r = 1; r < 2 * W && r * r <= chiave; ++r) {
      for (std::int64_t a = std::max<std::int64_t>(0, cx - r); a <= std::min<std::int64_t>(W - 1, cx + r); ++a) {
        for (std::int64_t b = std::max<std::int64_t>(0, cy - r); b <= std::min<std::int64_t>(W - 1, cy + r); ++b) {
          if (std::max(std::abs(a - cx), std::abs(b - cy)) != r) {
            b = std::max(b, cy + r - 1);  // on to the ring's far side
            continue;
          }
          const auto& la = qui[posto(a, b)];
          const std::int64_t k = (a - cx) * (a - cx) + (b - cy) * (b - cy);
          if (!la.empty() && (k < chiave || (k == chiave && la.front() < numero))) {
            chiave = k, numero = la.front(), bx = a, by = b;
          }
        }
      }
    }
    cx = bx, cy = by;
  }
  return ordine;
}

// More than a million points in a small square, so that the grid's
// histograms are counted in pieces on several threads, with many coincident
// points and equal distances; on every thread count.
TEST(OrdinePercorso, SuOltreUnMilioneDiPunti) {
  constexpr std::int32_t W = 1024;
  std::mt19937 gen(11);
  Punti p;
  for (int i = 0; i < 1100000; ++i) p.x.push_back(Uniforme(gen, 0, W - 1)), p.y.push_back(Uniforme(gen, 0, W - 1));
  const auto atteso = PercorsoSuUnaGriglia(p.x, p.y, W);
  for (const unsigned fili : FILI) {
    for (const Istruzioni istruzioni : IstruzioniDisponibili()) {
      EXPECT_EQ(OrdinePercorso(p, fili, istruzioni), atteso)
          << fili << " fili, istruzioni " << static_cast<int>(istruzioni);
    }
  }
}

// The threads this process has now, as the kernel counts them.
int FiliDelProcesso() {
  std::ifstream stato("/proc/self/status");
  for (std::string riga; std::getline(stato, riga);) {
    if (riga.rfind("Threads:", 0) == 0) return std::stoi(riga.substr(8));
  }
  return -1;
}

// While a tour is built on two threads, the process never has more than
// those two and the one that watches it.
TEST(OrdinePercorso, MaiPiuFiliDiQuantiDati) {
  Punti p;
  std::mt19937 gen(3);
  for (int i = 0; i < 1100000; ++i) p.x.push_back(Uniforme(gen, 0, 1 << 20)), p.y.push_back(Uniforme(gen, 0, 1 << 20));
  const int prima = FiliDelProcesso();
  ASSERT_GT(prima, 0);
  std::atomic<bool> finito{false};
  int massimo = 0;
  std::thread osservatore([&] {
    while (!finito.load()) massimo = std::max(massimo, FiliDelProcesso());
  });
  (void)OrdinePercorso(std::move(p), 2);
  finito.store(true);
  osservatore.join();
  EXPECT_LE(massimo, prima + 2);
}

}  // namespace
