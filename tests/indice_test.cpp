// The tour's index query by query: built on point sets of every shape, then
// asked for the nearest live point from one place after another and emptied
// point by point, each answer held against a search of every live point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>
#include <vector>

#include "forme.hpp"
#include "indice.hpp"
#include "oracoli.hpp"
#include "testi.hpp"

namespace {

using namespace comune;
using namespace orvelo;
using prova::FILI;

// The brute-force search: every live point, the distance as the tour
// compares it (the exact square's double root), the lowest number among
// equally near ones.
std::uint32_t PiuVicino(const Punti& p, const std::vector<bool>& vivo, Punto q) {
  std::uint32_t migliore = 0;
  double minima = 0;
  for (std::uint32_t k = 1; k <= p.x.size(); ++k) {
    if (!vivo[k]) continue;
    const double d = oracolo::Distanza(q.x, q.y, p.x[k], p.y[k]);
    if (migliore == 0 || d < minima) migliore = k, minima = d;
  }
  return migliore;
}

// The live points at q, in number order.
std::vector<std::uint32_t> Qui(const Punti& p, const std::vector<bool>& vivo, Punto q) {
  std::vector<std::uint32_t> numeri;
  for (std::uint32_t k = 1; k <= p.x.size(); ++k) {
    if (vivo[k] && p.x[k] == q.x && p.y[k] == q.y) numeri.push_back(k);
  }
  return numeri;
}

// Queries from the place of a point picked at random, visited or not, until
// the index is empty. After each query the index loses the point found, now
// and then every point at the query's place instead, and now and then a
// point picked at random as well; so the searches meet every mixture of
// live and visited points.
void Svuota(const Punti& p, unsigned fili, Istruzioni istruzioni, const Misure& misure, std::mt19937& gen) {
  Indice indice(p, fili, istruzioni, misure);
  const std::size_t n = p.x.size();
  ASSERT_EQ(indice.Dimensione(), n);
  std::vector<bool> vivo(n + 1, true);
  vivo[0] = false;
  std::size_t rimasti = n;
  const auto numero = [&] {
    return std::uniform_int_distribution<std::uint32_t>(1, static_cast<std::uint32_t>(n))(gen);
  };
  while (rimasti > 0) {
    const std::uint32_t da = numero();
    const Posto partenza = indice.Trova(da);
    ASSERT_EQ(indice.Numero(partenza.pos), da);
    const Punto q = indice.At(partenza.pos);
    ASSERT_EQ(q.x, p.x[da]);
    ASSERT_EQ(q.y, p.y[da]);

    const Posto trovato = indice.Cerca(q, partenza);
    const std::uint32_t atteso = PiuVicino(p, vivo, q);
    ASSERT_EQ(indice.Numero(trovato.pos), atteso) << "da " << da << ", " << rimasti << " rimasti";
    ASSERT_EQ(indice.At(trovato.pos).x, p.x[atteso]);
    ASSERT_EQ(indice.At(trovato.pos).y, p.y[atteso]);

    const int mossa = std::uniform_int_distribution<int>(0, 7)(gen);
    if (mossa == 0) {
      const auto attesi = Qui(p, vivo, q);
      std::vector<std::uint32_t> raccolti;
      indice.Raccogli(q, raccolti);
      std::sort(raccolti.begin(), raccolti.end());
      ASSERT_EQ(raccolti, attesi);
      for (const std::uint32_t k : attesi) vivo[k] = false;
      rimasti -= attesi.size();
      continue;
    }
    indice.Rimuovi(trovato);
    vivo[atteso] = false;
    --rimasti;
    if (mossa == 1 && rimasti > 0) {
      std::uint32_t k = numero();
      while (!vivo[k]) k = k % static_cast<std::uint32_t>(n) + 1;
      indice.Rimuovi(indice.Trova(k));
      vivo[k] = false;
      --rimasti;
    }
  }
}

// The layouts that the index is tested on: the tour's own; a division into
// regions wherever the tiles are the least uneven, with few tiles, so that
// small sets have many regions and the search crosses between them; and
// cells so crowded that the rows of a block are too long for the block's
// loops.
struct Disposizione {
  const char* nome;
  Misure misure;
};
const Disposizione DISPOSIZIONI[] = {
    {"del giro", {}},
    {"molte regioni", {.punti_per_cella = 3, .tessere = 16, .soglie = {.disuguaglianza = 1.05, .pochi = 4}}},
    {"celle affollate", {.punti_per_cella = 40}},
};

// On every instruction path that this processor runs, and every layout.
TEST(Indice, OgniRispostaComeLaRicercaSuTutti) {
  for (const Istruzioni istruzioni : IstruzioniDisponibili()) {
    SCOPED_TRACE(static_cast<int>(istruzioni));
    for (const Disposizione& d : DISPOSIZIONI) {
      SCOPED_TRACE(d.nome);
      for (const forme::Forma& forma : forme::FORME) {
        SCOPED_TRACE(forma.nome);
        for (std::uint32_t seme = 1; seme <= 24; ++seme) {
          SCOPED_TRACE(seme);
          std::mt19937 gen(seme);
          const int n = std::uniform_int_distribution<int>(1, seme % 8 == 0 ? 2500 : 150)(gen);
          Punti p;
          forma.genera(gen, n, p.x, p.y);
          Svuota(p, FILI[seme % std::size(FILI)], istruzioni, d.misure, gen);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

// Sets large enough that the build divides its work among threads, on every
// thread count.
TEST(Indice, OgniRispostaComeLaRicercaSuTuttiSuInsiemiGrandi) {
  for (const Istruzioni istruzioni : IstruzioniDisponibili()) {
    SCOPED_TRACE(static_cast<int>(istruzioni));
    for (const forme::Forma& forma : forme::FORME) {
      SCOPED_TRACE(forma.nome);
      std::mt19937 gen(5);
      Punti p;
      forma.genera(gen, 4000, p.x, p.y);
      for (const unsigned fili : FILI) {
        SCOPED_TRACE(fili);
        Svuota(p, fili, istruzioni, {}, gen);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Two equally near points at every distance apart in the index's order,
// the later one with the lower number: on a line, the points above and
// below q at height h, all those between them visited. A vector path that
// kept only the first of two equal keys in one lane would answer with the
// point below.
TEST(Indice, PariAOgniDistanza) {
  for (const Istruzioni istruzioni : IstruzioniDisponibili()) {
    SCOPED_TRACE(static_cast<int>(istruzioni));
    for (std::int32_t h = 1; h <= 40; ++h) {
      SCOPED_TRACE(h);
      Punti p;
      p.x.push_back(0), p.y.push_back(0);
      for (std::int32_t k = 1; k <= h; ++k) p.x.push_back(0), p.y.push_back(k);
      for (std::int32_t k = 1; k <= h; ++k) p.x.push_back(0), p.y.push_back(-k);
      Indice indice(p, 1, istruzioni);
      const auto numero = [&](std::int32_t y) { return static_cast<std::uint32_t>(y > 0 ? 1 + y : 1 + h - y); };
      for (std::int32_t k = 1; k < h; ++k) {
        indice.Rimuovi(indice.Trova(numero(k)));
        indice.Rimuovi(indice.Trova(numero(-k)));
      }
      const Posto da = indice.Trova(1);
      indice.Rimuovi(da);
      EXPECT_EQ(indice.Numero(indice.Cerca({0, 0}, da).pos), numero(h));
    }
  }
}

// The paths this machine has: at least the portable one, and on x86-64 the
// wider ones in order. A processor without them would still pass the tests
// above on the paths it has; this one says which were tested.
TEST(Indice, IstruzioniDisponibili) {
  const auto tutte = IstruzioniDisponibili();
  ASSERT_FALSE(tutte.empty());
  EXPECT_EQ(tutte.front(), Istruzioni::Portabili);
  EXPECT_TRUE(std::is_sorted(tutte.begin(), tutte.end()));
  EXPECT_EQ(IstruzioniMigliori(), tutte.back());
  std::cout << "[          ] percorsi:";
  for (const Istruzioni i : tutte) std::cout << ' ' << static_cast<int>(i);
  std::cout << '\n';
}

}  // namespace
