// Every allocation of the tour-length program fails in turn.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "file_temporaneo.hpp"
#include "memoria.hpp"
#include "orvelo-sol.hpp"

namespace {

TEST(OrveloMemoria, CaricaPunti) {
  const prova::FileTemporaneo f("3\n0 0\n3 4\n6 8\n");
  const auto esito = prova::OgniAllocazioneFallita([&] { (void)CaricaPunti(f.nome()); });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_EQ(esito.messaggi, (std::set<std::string>{
                                "Memoria insufficiente per allocare *px!\n",
                                "Memoria insufficiente per allocare *pyfs!\n",
                                "Memoria insufficiente per allocare il buffer di lettura!\n",
                                std::string(messaggi::MEMORIA),
                            }));
}

// The same file read in parts of 16 bytes: a failure in the calling thread's
// share, or in the parts' bookkeeping, arrives as the points' memory
// failure or the read buffer's, never as another error or a wrong result.
TEST(OrveloMemoria, CaricaPuntiAParti) {
  std::string testo = "40\n";
  for (int i = 0; i < 40; ++i) testo += std::to_string(i * 37 % 101) + " " + std::to_string(i) + "\n";
  const prova::FileTemporaneo f(testo);
  const Punti atteso = CaricaPunti(f.nome());
  const auto esito = prova::OgniAllocazioneFallita([&] {
    const Punti punti = CaricaPunti(f.nome(), LettoreBlocchi::BLOCCO, 16);
    EXPECT_EQ(punti.x, atteso.x);
    EXPECT_EQ(punti.y, atteso.y);
  });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_TRUE(esito.messaggi.contains("Memoria insufficiente per allocare *px!\n"));
  const std::set<std::string> ammessi{
      "Memoria insufficiente per allocare *px!\n",
      "Memoria insufficiente per allocare *pyfs!\n",
      "Memoria insufficiente per allocare il buffer di lettura!\n",
      std::string(messaggi::MEMORIA),
  };
  for (const std::string& m : esito.messaggi) EXPECT_TRUE(ammessi.contains(m)) << m;
}

TEST(OrveloMemoria, CalcolaPercorso) {
  vint x, y;
  for (int i = 0; i < 100; ++i) {
    x.push_back(i % 7);
    y.push_back(i / 7);
  }
  double distanza = 0;
  const auto esito = prova::OgniAllocazioneFallita([&] { return Punti{x, y}; },
                                                   [&](Punti p) { distanza = CalcolaPercorso(std::move(p.x), std::move(p.y)); });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_EQ(esito.messaggi, (std::set<std::string>{"Memoria insufficiente per allocare Visited!\n"}));
  EXPECT_EQ(distanza, CalcolaPercorso(x, y));
}

// Points that share places: the tour gathers each place's points at once.
TEST(OrveloMemoria, CalcolaPercorsoConPuntiUguali) {
  vint x, y;
  for (int i = 0; i < 100; ++i) {
    x.push_back(i % 3);
    y.push_back(i % 2);
  }
  double distanza = 0;
  const auto esito = prova::OgniAllocazioneFallita([&] { return Punti{x, y}; },
                                                   [&](Punti p) { distanza = CalcolaPercorso(std::move(p.x), std::move(p.y)); });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_EQ(esito.messaggi, (std::set<std::string>{"Memoria insufficiente per allocare Visited!\n"}));
  EXPECT_EQ(distanza, CalcolaPercorso(x, y));
}

// Enough points that the index builds its subtrees on a second thread where
// there is more than one core: a thread that cannot be had is no failure,
// the same tree is built in the calling thread.
TEST(OrveloMemoria, CalcolaPercorsoSuMoltiPunti) {
  vint x, y;
  for (int i = 0; i < 20000; ++i) {
    x.push_back((i * 7919) % 1000);
    y.push_back((i * 104729) % 997);
  }
  const double attesa = CalcolaPercorso(x, y);
  double distanza = 0;
  const auto esito = prova::OgniAllocazioneFallita([&] { return Punti{x, y}; },
                                                   [&](Punti p) { distanza = CalcolaPercorso(std::move(p.x), std::move(p.y)); });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_EQ(esito.messaggi, (std::set<std::string>{"Memoria insufficiente per allocare Visited!\n"}));
  EXPECT_EQ(distanza, attesa);
}

}  // namespace
