// orvelo-sol and orvelo-disegna as a user runs them, row by row of their
// table: both output streams byte for byte, and the exit status.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "processo.hpp"
#include "tabella.hpp"

namespace {

using tabella::Voce;

class OrveloSolE2E : public testing::TestWithParam<Voce> {};
class OrveloDisegnaE2E : public testing::TestWithParam<Voce> {};

TEST_P(OrveloSolE2E, StreamsAndStatus) {
  prova::EsegueCome(PROGRAMMA_ORVELO_SOL, "orvelo-sol", GetParam().riga->inv, *GetParam().atteso);
}
TEST_P(OrveloDisegnaE2E, StreamsAndStatus) {
  prova::EsegueCome(PROGRAMMA_ORVELO_DISEGNA, "orvelo-disegna", GetParam().riga->inv, *GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(Tabella, OrveloSolE2E, testing::ValuesIn(tabella::Casi(tabella::Orvelo(), false)),
                         tabella::NomeVoce);
INSTANTIATE_TEST_SUITE_P(Tabella, OrveloDisegnaE2E, testing::ValuesIn(tabella::Casi(tabella::Orvelo(), true)),
                         tabella::NomeVoce);

// The address space that the program reserves stays near the memory it
// uses: it runs under a limit of three times its peak resident memory, as
// `ulimit -v` sets it, with the same result.
TEST(OrveloMemoriaVirtuale, TreVolteIlPiccoBasta) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the program";
#endif
  std::mt19937 gen(21);
  std::uniform_int_distribution<int> coordinata(0, 99999999);
  std::string testo = "2000000\n";
  for (int i = 0; i < 2000000; ++i)
    testo += std::to_string(coordinata(gen)) + " " + std::to_string(coordinata(gen)) + "\n";
  prova::Invocazione inv{.argomenti = {"punti.txt"}, .file = {{"punti.txt", testo}}};
  const prova::Corsa libera = prova::Avvia(PROGRAMMA_ORVELO_SOL, "orvelo-sol", inv);
  ASSERT_EQ(libera.status, 0) << libera.err;
  inv.memoria = std::uint64_t{3} * static_cast<std::uint64_t>(libera.picco_kib) * 1024;
  const prova::Corsa limitata = prova::Avvia(PROGRAMMA_ORVELO_SOL, "orvelo-sol", inv);
  EXPECT_EQ(limitata.status, 0) << limitata.err;
  EXPECT_EQ(limitata.out, libera.out);
}

}  // namespace
