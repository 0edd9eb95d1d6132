// The shared frame in-process: how Esegui turns what a program throws into
// standard error and a status, and how Alloca names a failed allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common.hpp"

namespace {

struct CasoEsegui {
  const char* nome;
  void (*programma)();
  std::string err;
  int status;
};

void PrintTo(const CasoEsegui& c, std::ostream* os) { *os << c.nome; }

const CasoEsegui CASI_ESEGUI[] = {
    {"successo", [] {}, "", 0},
    {"fallimento", [] { throw messaggi::Apertura("p.txt"); }, "Errore nell'apertura del file p.txt!\n", 2},
    // An allocation that failed with no name of its own: the generic message, never a crash.
    {"allocazione senza nome", [] { throw std::bad_alloc(); }, "Memoria insufficiente!\n", 3},
    {"dimensione impossibile", [] { throw std::length_error("vector"); }, "Memoria insufficiente!\n", 3},
    {"fallimento di memoria", [] { throw messaggi::Memoria("V"); }, "Memoria insufficiente per allocare V!\n", 3},
    // Anything else is a fault of the program: said so, never a crash.
    {"eccezione inattesa", [] { throw std::runtime_error("guasto"); }, "Errore interno: guasto!\n", 70},
    // The move counter's own status for its command line passes through unchanged.
    {"stato negativo", [] { throw Failure(-1, "Linea di comando errata!\n"); }, "Linea di comando errata!\n", -1},
};

class EseguiCasi : public testing::TestWithParam<CasoEsegui> {};

TEST_P(EseguiCasi, MessaggioEStato) {
  testing::internal::CaptureStderr();
  const int status = Esegui(GetParam().programma);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().err);
  EXPECT_EQ(status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Casi, EseguiCasi, testing::ValuesIn(CASI_ESEGUI));

// A vector asked for more than it can ever hold throws length_error, not
// bad_alloc: it is a failed allocation all the same.
TEST(Alloca, ChiedereTroppoEMemoriaInsufficiente) {
  try {
    (void)Alloca("V", [] { return std::vector<std::int32_t>(std::numeric_limits<std::size_t>::max()); });
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.status(), 3);
    EXPECT_EQ(f.message(), "Memoria insufficiente per allocare V!\n");
  }
}

}  // namespace
