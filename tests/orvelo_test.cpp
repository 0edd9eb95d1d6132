// The tour-length routines in-process: the reader across block edges, the
// distance, and the tour against the literal quadratic scan.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "file_temporaneo.hpp"
#include "oracoli.hpp"
#include "orvelo-sol.hpp"

namespace {

vint Vettore(const std::vector<std::int32_t>& valori) {
  vint v;
  for (const auto x : valori) v.push_back(x);
  return v;
}

TEST(OrveloMessaggi, TestiFissi) {
  EXPECT_EQ(StampaIstruzioni("./o"), "./o nomefile\nnomefile: file contenente le coordinate\n");
  EXPECT_EQ(messaggi::Memoria("*px").message(), "Memoria insufficiente per allocare *px!\n");
  EXPECT_EQ(messaggi::Memoria("*pyfs").message(), "Memoria insufficiente per allocare *pyfs!\n");
  EXPECT_EQ(messaggi::Memoria("Visited").message(), "Memoria insufficiente per allocare Visited!\n");
  EXPECT_EQ(messaggi::Apertura("p.txt").message(), "Errore nell'apertura del file p.txt!\n");
  EXPECT_EQ(messaggi::LINEA_COMANDO, "Linea di comando errata!\n");
}

// Numbers that straddle a block edge, a number exactly one block long, and a
// file that ends inside its last number.
TEST(CaricaPunti, OgniDimensioneDiBlocco) {
  const prova::FileTemporaneo f("  3\n-12 0034\n+7\t-2147483648\n2147483647 5");
  for (const std::size_t blocco : {1, 2, 3, 4, 5, 7, 11, 64, 4096}) {
    SCOPED_TRACE(blocco);
    const Punti punti = CaricaPunti(f.nome(), blocco);
    EXPECT_EQ(punti.x, Vettore({-12, 7, 2147483647}));
    EXPECT_EQ(punti.y, Vettore({34, -2147483648, 5}));
  }
}

TEST(CaricaPunti, NonLeggeOltreLUltimaCoppia) {
  const prova::FileTemporaneo f("1 4 5 99999999999999999999 garbage");
  const Punti punti = CaricaPunti(f.nome());
  EXPECT_EQ(punti.x, Vettore({4}));
  EXPECT_EQ(punti.y, Vettore({5}));
}

TEST(Distanza, EsattaOltreI32Bit) {
  // Bit-identical to 32-bit arithmetic wherever the square fits 32 bits.
  EXPECT_EQ(Distanza(0, 0, 3, 4), 5.0);
  EXPECT_EQ(Distanza(0, 0, 46340, 0), std::sqrt(2147395600.0));
  EXPECT_EQ(Distanza(-7, 3, 20000, 30000), std::sqrt(static_cast<double>(20007 * 20007 + 29997 * 29997)));
  // Past 32 bits, the exact square rounded once to double.
  EXPECT_EQ(Distanza(0, 0, 2000000000, 0), 2000000000.0);
  EXPECT_EQ(Distanza(-2147483648, -2147483648, 2147483647, 2147483647),
            std::sqrt(2.0 * 4294967295.0 * 4294967295.0));
  EXPECT_EQ(Distanza(2147483647, 0, -2147483648, 0), 4294967295.0);
}

TEST(CalcolaPercorso, CasiNoti) {
  EXPECT_EQ(CalcolaPercorso(Vettore({5}), Vettore({7})), 0.0);
  EXPECT_EQ(CalcolaPercorso(Vettore({0, 3}), Vettore({0, 4})), 10.0);
  EXPECT_EQ(CalcolaPercorso(Vettore({0, 0, 0, 0}), Vettore({0, 1, -1, 3})), 10.0);
  // Point 1 starts even when it lies far from the others.
  EXPECT_EQ(CalcolaPercorso(Vettore({100, 0, 1}), Vettore({0, 0, 0})), 100.0 + 1.0 + 99.0);
}

// Random point sets from fixed seeds, in ranges small enough that equal
// distances and coincident points are frequent.
TEST(CalcolaPercorso, UgualeAllaScansioneLetterale) {
  for (std::uint32_t seme = 1; seme <= 400; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 gen(seme);
    const int n = std::uniform_int_distribution<int>(1, 300)(gen);
    const int raggio = std::vector<int>{0, 1, 2, 5, 30, 1000, 2147483647}[seme % 7];
    std::uniform_int_distribution<std::int32_t> coord(-raggio, raggio);
    vint x, y;
    for (int i = 0; i < n; ++i) {
      x.push_back(coord(gen));
      y.push_back(coord(gen));
    }
    EXPECT_EQ(CalcolaPercorso(x, y), oracolo::CalcolaPercorso(x, y));
  }
}

}  // namespace
