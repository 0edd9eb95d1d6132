// The tour-length program's command line and report in-process.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common.hpp"
#include "orvelo-sol.hpp"
#include "tabella.hpp"

namespace {

using namespace comune;
using namespace orvelo;

// Without even an invocation name, the usage text still names the program,
// as the table's run without arguments shows it.
TEST(InterpretaLineaComando, SenzaArgv0) {
  const prova::Atteso& atteso = tabella::RigaDi(tabella::Orvelo(), "nessun argomento").primo;
  try {
    (void)InterpretaLineaComando({});
    ADD_FAILURE() << "accepted an empty command line";
  } catch (const Failure& f) {
    EXPECT_EQ(f.status(), atteso.status);
    EXPECT_EQ(f.message(), atteso.err);
  }
}

TEST(Resoconto, TreDecimali) {
  EXPECT_EQ(Resoconto(0), "Distanza percorsa: 0.000\n");
  EXPECT_EQ(Resoconto(10), "Distanza percorsa: 10.000\n");
  EXPECT_EQ(Resoconto(12148001997.0758), "Distanza percorsa: 12148001997.076\n");
}

// The same digits as printf's "%.3f", rounding included, for lengths of
// every size up to the largest double.
TEST(Resoconto, ComePrintf) {
  std::mt19937_64 gen(5);
  std::vector<double> lunghezze = {
      0.0005, 0.0015, 0.0025, 1e15 + 0.5, 4294967295.0 * 1.4142135623730951, std::numeric_limits<double>::max()};
  for (int i = 0; i < 2000; ++i) {
    lunghezze.push_back(std::ldexp(std::uniform_real_distribution<double>(0.5, 1)(gen), i % 80 - 10));
  }
  for (const double d : lunghezze) {
    std::vector<char> atteso(400);
    const int n = std::snprintf(atteso.data(), atteso.size(), "Distanza percorsa: %.3f\n", d);
    ASSERT_EQ(Resoconto(d), std::string(atteso.data(), static_cast<std::size_t>(n))) << d;
  }
}

}  // namespace
