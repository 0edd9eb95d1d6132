// The tour-length routines in-process: the reader across block edges, the
// distance, and the tour against the literal quadratic scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file_temporaneo.hpp"
#include "fili.hpp"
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

// Without even an invocation name, the usage text still names the program.
TEST(InterpretaLineaComando, SenzaArgv0) {
  try {
    (void)InterpretaLineaComando({});
    ADD_FAILURE() << "accepted an empty command line";
  } catch (const Failure& f) {
    EXPECT_EQ(f.status(), EXIT_COMMANDLINE);
    EXPECT_EQ(f.message(), std::string(messaggi::LINEA_COMANDO) + StampaIstruzioni("orvelo-sol"));
  }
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

// What the reader makes of a file: its points, or the failure's text.
std::string Esito(const std::string& nome, std::size_t blocco, std::size_t parte) {
  try {
    const Punti punti = CaricaPunti(nome, blocco, parte);
    std::string testo;
    for (std::size_t k = 1; k <= punti.x.size(); ++k) {
      testo += std::to_string(punti.x[k]) + "," + std::to_string(punti.y[k]) + " ";
    }
    return testo;
  } catch (const Failure& f) {
    return std::to_string(f.status()) + " " + f.message();
  }
}

// A file read in parts of a few bytes, cut at blanks, gives what it gives
// read in one sequence: numbers glued by their signs, a bad coordinate or
// the end of the file in any part, and anything after the last pair, which
// is never an error.
TEST(CaricaPunti, APartiComeInSequenza) {
  for (std::uint32_t seme = 1; seme <= 300; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 gen(seme);
    const auto dado = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); };
    const int punti = dado(1, 30);
    std::string testo = std::to_string(punti + dado(-2, 2));
    const int numeri = 2 * punti + dado(-3, 6);
    for (int i = 0; i < numeri; ++i) {
      const int d = dado(0, 99);
      testo += d < 60 ? " " : (d < 75 ? "\n  " : (d < 85 ? "\t" : ""));
      if (d % 5 == 0) testo += '-';
      if (d == 7) testo += '+';
      testo += d == 1 ? std::string("x") : d == 2 ? std::string("99999999999") : std::to_string(dado(0, 1 << 20));
    }
    if (dado(0, 1) == 1) testo += " garbage 1 2 3";
    const prova::FileTemporaneo f(testo);
    const std::string atteso = Esito(f.nome(), LettoreBlocchi::BLOCCO, std::size_t{1} << 30);
    for (const std::size_t parte : {0, 1, 2, 3, 5, 8, 13, 40}) {
      SCOPED_TRACE(parte);
      EXPECT_EQ(Esito(f.nome(), dado(0, 1) == 1 ? 3 : LettoreBlocchi::BLOCCO, parte), atteso);
    }
  }
}

// The parallel reader relies on this: a piece handed out is done even when
// a later piece stops the handout first, so the pieces done are always the
// first ones. Piece 0 is slow and piece 1 stops the handout at once.
TEST(OgniTrattoFinche, IPezziFattiSonoSempreIPrimi) {
  constexpr std::size_t quanti = 64;
  for (const std::uint64_t fili : {1, 2, 8}) {
    for (int prova = 0; prova < 20; ++prova) {
      SCOPED_TRACE(testing::Message() << fili << " fili, prova " << prova);
      std::array<std::atomic<int>, quanti> fatti{};
      OgniTrattoFinche(quanti, fili, [&](std::size_t t) {
        if (t == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        fatti[t].fetch_add(1);
        return t != 1;
      });
      std::size_t k = 0;
      while (k < quanti && fatti[k].load() == 1) ++k;
      EXPECT_GE(k, 2U);
      for (std::size_t t = k; t < quanti; ++t) EXPECT_EQ(fatti[t].load(), 0) << "piece " << t;
      if (fili == 1) {
        EXPECT_EQ(k, 2U);
      }
    }
  }
  std::array<std::atomic<int>, quanti> fatti{};
  OgniTratto(quanti, 8, [&](std::size_t t) { fatti[t].fetch_add(1); });
  for (std::size_t t = 0; t < quanti; ++t) EXPECT_EQ(fatti[t].load(), 1) << "piece " << t;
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

// Point sets of every shape that makes a spatial index stumble: small ranges
// full of equal distances, coincident points, a few sites repeated, points on
// one line, a lattice, clusters, and the full 32-bit range.
struct Forma {
  const char* nome;
  void (*genera)(std::mt19937&, int, vint&, vint&);
};

std::int32_t Uniforme(std::mt19937& gen, std::int64_t a, std::int64_t b) {
  return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(a, b)(gen));
}

const Forma FORME[] = {
    {"intervallo piccolo",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       const int r = std::uniform_int_distribution<int>(0, 6)(g);
       for (int i = 0; i < n; ++i) x.push_back(Uniforme(g, -r, r)), y.push_back(Uniforme(g, -r, r));
     }},
    {"tutti uguali",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       const std::int32_t a = Uniforme(g, -5, 5), b = Uniforme(g, -5, 5);
       for (int i = 0; i < n; ++i) x.push_back(a), y.push_back(b);
     }},
    {"pochi siti ripetuti",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       std::vector<std::pair<std::int32_t, std::int32_t>> siti(std::uniform_int_distribution<std::size_t>(2, 6)(g));
       for (auto& s : siti) s = {Uniforme(g, -1000, 1000), Uniforme(g, -1000, 1000)};
       for (int i = 0; i < n; ++i) {
         const auto& s = siti[std::uniform_int_distribution<std::size_t>(0, siti.size() - 1)(g)];
         x.push_back(s.first), y.push_back(s.second);
       }
     }},
    {"su una retta",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) x.push_back(7), y.push_back(Uniforme(g, -50, 50));
     }},
    {"reticolo",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       const int lato = std::uniform_int_distribution<int>(1, 20)(g);
       for (int i = 0; i < n; ++i) x.push_back(3 * (i % lato)), y.push_back(3 * (i / lato));
       for (std::size_t i = x.size(); i > 1; --i) {  // the lattice in a random order
         const std::size_t j = std::uniform_int_distribution<std::size_t>(1, i)(g);
         std::swap(x[i], x[j]);
         std::swap(y[i], y[j]);
       }
     }},
    {"grappoli",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) {
         const std::int64_t cx = (i % 3) * 100000, cy = (i % 2) * -70000;
         x.push_back(Uniforme(g, cx - 20, cx + 20)), y.push_back(Uniforme(g, cy - 20, cy + 20));
       }
     }},
    {"intervallo a 32 bit",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) {
         // Extremes often, so that squares far beyond 2^50 meet.
         const auto estremo = [&] {
           return std::uniform_int_distribution<int>(0, 2)(g) == 0 ? Uniforme(g, -2147483648LL, 2147483647LL)
                                                                  : (Uniforme(g, 0, 1) != 0 ? 2147483647 - Uniforme(g, 0, 3)
                                                                                            : -2147483647 - 1 + Uniforme(g, 0, 3));
         };
         x.push_back(estremo()), y.push_back(estremo());
       }
     }},
    // Distances just around 2^25, where distinct squares start to share a
    // double square root.
    {"quadrati vicini a 2^50",
     [](std::mt19937& g, int n, vint& x, vint& y) {
       for (int i = 0; i < n; ++i) {
         x.push_back(Uniforme(g, 0, 3) * 33554432 + Uniforme(g, -3, 3));
         y.push_back(Uniforme(g, 0, 3) * 33554432 + Uniforme(g, -3, 3));
       }
     }},
};

TEST(CalcolaPercorso, UgualeAllaScansioneLetterale) {
  for (const Forma& forma : FORME) {
    SCOPED_TRACE(forma.nome);
    for (std::uint32_t seme = 1; seme <= 60; ++seme) {
      SCOPED_TRACE(seme);
      std::mt19937 gen(seme);
      const int n = std::uniform_int_distribution<int>(1, seme % 10 == 0 ? 3000 : 200)(gen);
      vint x, y;
      forma.genera(gen, n, x, y);
      ASSERT_EQ(OrdinePercorso(x, y), oracolo::Percorso(x, y));
      ASSERT_EQ(CalcolaPercorso(x, y), oracolo::CalcolaPercorso(x, y));
    }
  }
}

// Sets large enough that the index samples its splits and builds its
// subtrees on several threads.
TEST(CalcolaPercorso, UgualeAllaScansioneLetteraleSuInsiemiGrandi) {
  for (const Forma& forma : FORME) {
    SCOPED_TRACE(forma.nome);
    std::mt19937 gen(7);
    vint x, y;
    forma.genera(gen, 9000, x, y);
    ASSERT_EQ(OrdinePercorso(x, y), oracolo::Percorso(x, y));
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

// More than a million points in a small square, so that the first split of
// the index divides them on several threads, with many coincident points and
// equal distances.
TEST(OrdinePercorso, SuOltreUnMilioneDiPunti) {
  constexpr std::int32_t W = 1024;
  std::mt19937 gen(11);
  vint x, y;
  for (int i = 0; i < 1100000; ++i) x.push_back(Uniforme(gen, 0, W - 1)), y.push_back(Uniforme(gen, 0, W - 1));
  EXPECT_EQ(OrdinePercorso(x, y), PercorsoSuUnaGriglia(x, y, W));
}

}  // namespace
