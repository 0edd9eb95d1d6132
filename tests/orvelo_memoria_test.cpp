// Every allocation of the tour-length program fails in turn.
#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>
#include <vector>

#include "file_temporaneo.hpp"
#include "lettore-punti.hpp"
#include "memoria.hpp"
#include "percorso.hpp"

namespace {

using namespace comune;
using namespace orvelo;

TEST(OrveloMemoria, CaricaPunti) {
  const prova::FileTemporaneo f("3\n0 0\n3 4\n6 8\n");
  const auto esito = prova::OgniAllocazioneFallita([&] { (void)CaricaPunti(f.nome(), 1); });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_EQ(esito.messaggi, (std::set<std::string>{
                                "Memoria insufficiente per allocare *px!\n",
                                "Memoria insufficiente per allocare *pyfs!\n",
                                "Memoria insufficiente per allocare il buffer di lettura!\n",
                                "Memoria insufficiente!\n",
                            }));
}

// The same file read in parts of 16 bytes: a failure in the calling thread's
// share, or in the parts' bookkeeping, arrives as the points' memory
// failure or the read buffer's, never as another error or a wrong result.
TEST(OrveloMemoria, CaricaPuntiAParti) {
  std::string testo = "40\n";
  for (int i = 0; i < 40; ++i) testo += std::to_string(i * 37 % 101) + " " + std::to_string(i) + "\n";
  const prova::FileTemporaneo f(testo);
  const Punti atteso = CaricaPunti(f.nome(), 1);
  const auto esito = prova::OgniAllocazioneFallita([&] {
    const Punti punti = CaricaPunti(f.nome(), 4, LettoreBlocchi::BLOCCO_FILE, 16);
    EXPECT_EQ(punti.x, atteso.x);
    EXPECT_EQ(punti.y, atteso.y);
  });
  EXPECT_GT(esito.allocazioni, 0);
  EXPECT_TRUE(esito.messaggi.contains("Memoria insufficiente per allocare *px!\n"));
  const std::set<std::string> ammessi{
      "Memoria insufficiente per allocare *px!\n",
      "Memoria insufficiente per allocare *pyfs!\n",
      "Memoria insufficiente per allocare il buffer di lettura!\n",
      "Memoria insufficiente!\n",
  };
  for (const std::string& m : esito.messaggi) EXPECT_TRUE(ammessi.contains(m)) << m;
}

// Whichever allocation fails, a file read in parts on several threads gives
// the same message on every run: every allocation that a message can name is
// made in one order, before any thread starts.
TEST(OrveloMemoria, StessoMessaggioAOgniEsecuzione) {
  std::string testo = "40\n";
  for (int i = 0; i < 40; ++i) testo += std::to_string(i * 37 % 101) + " " + std::to_string(i) + "\n";
  const prova::FileTemporaneo f(testo);
  const auto messaggi = [&] {
    std::vector<std::string> visti;
    for (long k = 0;; ++k) {
      prova::FallisciAllocazione(k);
      std::string visto = "nessun errore";
      try {
        (void)CaricaPunti(f.nome(), 8, LettoreBlocchi::BLOCCO_FILE, 16);
      } catch (const Failure& e) {
        visto = e.message();
      } catch (const std::bad_alloc&) {
        visto = "bad_alloc";
      }
      const bool fallita = prova::AllocazioneFallita();
      prova::FallisciAllocazione(-1);
      if (!fallita) return visti;
      visti.push_back(visto);
    }
  };
  const std::vector<std::string> primi = messaggi();
  EXPECT_GT(primi.size(), 3U);
  for (int volta = 0; volta < 5; ++volta) EXPECT_EQ(messaggi(), primi) << "run " << volta;
}

// The points (f(i), g(i)) for i from 0 to n - 1.
template <class F, class G>
Punti Genera(int n, F f, G g) {
  Punti p;
  for (int i = 0; i < n; ++i) {
    p.x.push_back(f(i));
    p.y.push_back(g(i));
  }
  return p;
}

// Every allocation of the tour fails in turn: each arrives as the index's
// memory failure, and the run without failures measures what the tour
// measures when nothing fails.
TEST(OrveloMemoria, CalcolaPercorso) {
  struct Caso {
    const char* nome;
    Punti punti;
    unsigned fili;
  };
  const Caso casi[] = {
      {"reticolo",
       Genera(
           100, [](int i) { return i % 7; }, [](int i) { return i / 7; }),
       1},
      // Points that share places: the tour gathers each place's points at once.
      {"punti uguali",
       Genera(
           100, [](int i) { return i % 3; }, [](int i) { return i % 2; }),
       1},
      // Enough points that the grid sorts its columns on other threads: a
      // thread that cannot be had is no failure, the same grid is built in
      // the calling thread.
      {"molti punti",
       Genera(
           20000, [](int i) { return (i * 7919) % 1000; }, [](int i) { return (i * 104729) % 997; }),
       4},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    const double attesa = CalcolaPercorso(c.punti, c.fili);
    double distanza = 0;
    const auto esito = prova::OgniAllocazioneFallita(
        [&] { return c.punti; }, [&](Punti p) { distanza = CalcolaPercorso(std::move(p), c.fili); });
    EXPECT_GT(esito.allocazioni, 0);
    EXPECT_EQ(esito.messaggi, (std::set<std::string>{"Memoria insufficiente per allocare Visited!\n"}));
    EXPECT_EQ(distanza, attesa);
  }
}

}  // namespace
