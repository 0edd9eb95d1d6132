// The cutting of a failed case's file, in-process, with counts that stand
// in for the two programs' runs: the prefix on which the counts part and
// the word there, the word-by-word reduction that follows, and the trials
// and time that both may spend. The prefix's search is held against the
// literal scan of every prefix.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "casi.hpp"
#include "prefisso.hpp"
#include "riduzione.hpp"

namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;
using verifica::Confronto;

// ---- The word-by-word reduction ----

// A text's words with the whitespace after each, and the whitespace before
// the first on its own: the pieces that the cutting drops, split here again.
std::vector<std::string> PezziDi(const std::string& testo) {
  const auto spazio = [](char c) { return " \t\n\v\f\r"s.find(c) != std::string::npos; };
  std::vector<std::string> pezzi;
  for (std::size_t i = 0; i < testo.size();) {
    const std::size_t inizio = i;
    while (i < testo.size() && !spazio(testo[i])) ++i;
    while (i < testo.size() && spazio(testo[i])) ++i;
    pezzi.push_back(testo.substr(inizio, i - inizio));
  }
  return pezzi;
}

bool HaParola(std::string_view testo, const std::string& parola) {
  for (const std::string& p : PezziDi(std::string(testo))) {
    if (p.substr(0, p.find_first_of(" \t\n\v\f\r")) == parola) return true;
  }
  return false;
}

// As many trials and as much time as the search wants.
verifica::Risorse Illimitate() {
  return {std::numeric_limits<std::size_t>::max(), std::chrono::steady_clock::time_point::max()};
}

// 20000 random moves and QQQQQ among them, at the start of a word, so that
// the whitespace after it is its own.
std::string QQQQQFraMolte() {
  std::string testo = verifica::MosseCasuali(3, 20000);
  testo.insert(testo.find_first_not_of(" \t\n\v\f\r", testo.find(' ', testo.size() / 3)), "QQQQQ\v\n");
  return testo;
}

TEST(Riduci, UnaParolaFraMoltePerDimezzamenti) {
  const std::string testo = QQQQQFraMolte();
  std::size_t prove = 0;
  verifica::Risorse risorse = Illimitate();
  const std::string r = verifica::Riduci(
      testo,
      [&](std::string_view t) {
        ++prove;
        return HaParola(t, "QQQQQ");
      },
      risorse);
  EXPECT_EQ(r, "QQQQQ\v\n");
  EXPECT_EQ(risorse.arresto(), verifica::Arresto::Nessuno);
  // About two tries per halving of 20000 words, not one per word.
  EXPECT_LE(prove, 40U);
}

TEST(Riduci, DueParoleLontane) {
  std::string testo = verifica::MosseCasuali(4, 5000);
  testo.insert(0, "AAAAA ");
  testo += "\nBBBBB";
  verifica::Risorse risorse = Illimitate();
  EXPECT_EQ(verifica::Riduci(
                testo, [](std::string_view t) { return HaParola(t, "AAAAA") && HaParola(t, "BBBBB"); }, risorse),
            "AAAAA BBBBB");
}

// On random texts and random conditions, the result still holds the
// condition and no single piece of it can go.
TEST(Riduci, NessunPezzoSuperfluo) {
  for (std::uint32_t seme = 1; seme <= 40; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 g(seme);
    const std::string testo = (g() % 2 == 0 ? "\t " : "") + verifica::MosseCasuali(seme, 1 + g() % 400);
    // At least k words that start with the letter: k of them are left.
    const char lettera = "ABCDEFGH"[g() % 8];
    const std::size_t k = 1 + g() % 4;
    const auto condizione = [&](std::string_view t) {
      std::size_t n = 0;
      for (const std::string& p : PezziDi(std::string(t))) n += p.front() == lettera ? 1 : 0;
      return n >= k;
    };
    if (!condizione(testo)) continue;
    verifica::Risorse risorse = Illimitate();
    const std::string r = verifica::Riduci(testo, condizione, risorse);
    EXPECT_TRUE(condizione(r));
    const std::vector<std::string> pezzi = PezziDi(r);
    EXPECT_EQ(pezzi.size(), k);
    for (std::size_t i = 0; i < pezzi.size(); ++i) {
      std::string senza;
      for (std::size_t j = 0; j < pezzi.size(); ++j) senza += j == i ? "" : pezzi[j];
      EXPECT_FALSE(condizione(senza)) << i;
    }
    // Every piece comes from the text, in its order.
    std::size_t da = 0;
    for (const std::string& p : pezzi) {
      da = testo.find(p, da);
      ASSERT_NE(da, std::string::npos);
      da += p.size();
    }
  }
}

TEST(Riduci, SoloSpazi) {
  verifica::Risorse risorse = Illimitate();
  EXPECT_EQ(verifica::Riduci(
                "\n\r\n", [](std::string_view t) { return t.find('\n') != std::string_view::npos; }, risorse),
            "\n\r\n");
}

// Past the deadline nothing is tried: the text comes back whole.
TEST(Riduci, ScadenzaPassata) {
  std::size_t prove = 0;
  verifica::Risorse risorse(std::numeric_limits<std::size_t>::max(), std::chrono::steady_clock::now() - 1s);
  const std::string r = verifica::Riduci(
      "A1-H8 B2-A1 C3-D4",
      [&](std::string_view) {
        ++prove;
        return true;
      },
      risorse);
  EXPECT_EQ(r, "A1-H8 B2-A1 C3-D4");
  EXPECT_EQ(risorse.arresto(), verifica::Arresto::Tempo);
  EXPECT_EQ(prove, 0U);
}

// The trials run out where they do on any machine: the smallest text found
// by the last one allowed is the result.
TEST(Riduci, ProveFinite) {
  const std::string testo = QQQQQFraMolte();
  std::size_t prove = 0;
  const auto condizione = [&](std::string_view t) {
    ++prove;
    return HaParola(t, "QQQQQ");
  };
  verifica::Risorse risorse(6, std::chrono::steady_clock::time_point::max());
  const std::string r = verifica::Riduci(testo, condizione, risorse);
  EXPECT_EQ(prove, 6U);
  EXPECT_EQ(risorse.arresto(), verifica::Arresto::Prove);
  EXPECT_TRUE(HaParola(r, "QQQQQ"));
  // Four halvings at least, and short of the one word the search ends with.
  EXPECT_LE(verifica::Parole(r), verifica::Parole(testo) / 16);
  EXPECT_GT(verifica::Parole(r), 1U);
  // The same trials give the same text.
  verifica::Risorse ancora(6, std::chrono::steady_clock::time_point::max());
  EXPECT_EQ(verifica::Riduci(testo, condizione, ancora), r);
}

TEST(Risorse, ProveEScadenza) {
  verifica::Risorse tre(3, std::chrono::steady_clock::time_point::max());
  EXPECT_TRUE(tre.Prova());
  EXPECT_TRUE(tre.Prova());
  EXPECT_TRUE(tre.Prova());
  EXPECT_EQ(tre.arresto(), verifica::Arresto::Nessuno);
  EXPECT_FALSE(tre.Prova());
  EXPECT_EQ(tre.arresto(), verifica::Arresto::Prove);
  EXPECT_FALSE(tre.Prova());

  verifica::Risorse scadute(3, std::chrono::steady_clock::now() - 1ms);
  EXPECT_FALSE(scadute.Prova());
  EXPECT_EQ(scadute.arresto(), verifica::Arresto::Tempo);
  // Once refused for the time, always refused for it.
  EXPECT_FALSE(scadute.Prova());
  EXPECT_EQ(scadute.arresto(), verifica::Arresto::Tempo);
}

TEST(Parole, SpaziDelLocaleC) {
  EXPECT_EQ(verifica::Parole(""), 0U);
  EXPECT_EQ(verifica::Parole(" \t\n\v\f\r"), 0U);
  EXPECT_EQ(verifica::Parole("A1-H8"), 1U);
  // NUL and bytes from 128 upward are part of a word.
  EXPECT_EQ(verifica::Parole(" A1\0H8 \xA0 x\ty\n"s), 4U);
}

TEST(Parola, LaPrimaDaUnByte) {
  const struct {
    std::string testo;
    std::size_t da;
    std::string parola;
  } righe[] = {
      {"A1-H8 B2-A1", 0, "A1-H8"},
      {"\r\n A1\0H8\tB2"s, 0, "A1\0H8"s},
      {"A1-H8 B2-A1", 6, "B2-A1"},
      // From inside a word, its rest; from whitespace, the next word.
      {"A1-H8 B2-A1", 2, "-H8"},
      {"A1-H8 \v B2-A1\n", 5, "B2-A1"},
      {"A1-H8 ", 5, ""},
      {"", 0, ""},
      {"A1", 9, ""},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.testo);
    EXPECT_EQ(verifica::Parola(r.testo, r.da), r.parola);
  }
}

// ---- The prefix on which the counts part ----

bool Spazio(char c) { return " \t\n\v\f\r"s.find(c) != std::string::npos; }

// A stand-in for a move: a word of five bytes or more that starts with V.
// The count of such words, where a word also ends at every multiple of
// `blocco` bytes (none when it is 0), as in a routine that reads blocks.
std::int64_t Conta(std::string_view testo, std::size_t blocco) {
  std::int64_t n = 0;
  std::string parola;
  const auto chiudi = [&] {
    n += parola.size() >= 5 && parola.front() == 'V' ? 1 : 0;
    parola.clear();
  };
  for (std::size_t i = 0; i < testo.size(); ++i) {
    if (blocco > 0 && i > 0 && i % blocco == 0) chiudi();
    if (Spazio(testo[i])) {
      chiudi();
    } else {
      parola += testo[i];
    }
  }
  chiudi();
  return n;
}

// The counts of a routine that splits words at the edges of blocks of 16.
std::optional<Confronto> Blocchi16(std::string_view t) { return Confronto{Conta(t, 0), Conta(t, 16)}; }

// One more than the words when there is any word from the second on.
std::optional<Confronto> DallaSecondaParola(std::string_view t) {
  const std::int64_t parole = static_cast<std::int64_t>(verifica::Parole(t));
  return Confronto{parole, parole + (parole >= 2 ? 1 : 0)};
}

// A last word that no whitespace follows is lost.
std::optional<Confronto> UltimaSenzaSpazio(std::string_view t) {
  const std::int64_t parole = static_cast<std::int64_t>(verifica::Parole(t));
  return Confronto{parole, parole - (!t.empty() && !Spazio(t.back()) ? 1 : 0)};
}

// Wrong even on a file without words.
std::optional<Confronto> SempreUnaInPiu(std::string_view t) {
  const std::int64_t parole = static_cast<std::int64_t>(verifica::Parole(t));
  return Confronto{parole, parole + 1};
}

// No count at all on any prefix: as a routine that crashes on them.
std::optional<Confronto> NessunConteggio(std::string_view) { return std::nullopt; }

TEST(TagliaPrefisso, LaParolaDoveIConteggiSiSeparano) {
  const struct {
    const char* nome;
    std::string testo;
    verifica::Confronta confronta;
    Confronto sulTutto;
    std::string prefisso;
    Confronto conteggi;
    std::optional<verifica::Separazione> separazione;
  } righe[] = {
      // The 7 V's from byte 12 to 18 straddle the edge at 16; the prefix keeps
      // every byte where it was.
      {"al bordo di un blocco",
       "ab VVVVV cd VVVVVVV ef\n",
       Blocchi16,
       {2, 1},
       "ab VVVVV cd VVVVVVV ",
       {2, 1},
       verifica::Separazione{4, 12, "VVVVVVV"}},
      // The whitespace before the first word is counted in its byte.
      {"spazi iniziali",
       "\n\t A1-H8 B2-A1 C3-D4",
       DallaSecondaParola,
       {3, 4},
       "\n\t A1-H8 B2-A1 ",
       {2, 3},
       verifica::Separazione{2, 9, "B2-A1"}},
      {"alla prima parola", "A1-H8\r\nB2-A1", SempreUnaInPiu, {2, 3}, "", {0, 1}, std::nullopt},
      {"spazi e nessuna parola", "  \nA1-H8", SempreUnaInPiu, {1, 2}, "  \n", {0, 1}, std::nullopt},
      // Every prefix but the whole file ends with whitespace: the last word.
      {"all'ultima parola", "A B C", UltimaSenzaSpazio, {3, 2}, "A B C", {3, 2}, verifica::Separazione{3, 4, "C"}},
      // A prefix without a count is no difference: the search goes on past it.
      {"senza conteggi", "A B C", NessunConteggio, {3, 2}, "A B C", {3, 2}, verifica::Separazione{3, 4, "C"}},
      {"file vuoto", "", SempreUnaInPiu, {0, 1}, "", {0, 1}, std::nullopt},
  };
  for (const auto& r : righe) {
    SCOPED_TRACE(r.nome);
    verifica::Risorse risorse = Illimitate();
    const verifica::Prefisso p = verifica::TagliaPrefisso(r.testo, r.sulTutto, r.confronta, risorse);
    EXPECT_EQ(p.testo, r.prefisso);
    EXPECT_EQ(p.conteggi.atteso, r.conteggi.atteso);
    EXPECT_EQ(p.conteggi.ottenuto, r.conteggi.ottenuto);
    ASSERT_EQ(p.separazione.has_value(), r.separazione.has_value());
    if (r.separazione) {
      EXPECT_EQ(p.separazione->parola, r.separazione->parola);
      EXPECT_EQ(p.separazione->byte, r.separazione->byte);
      EXPECT_EQ(p.separazione->mossa, r.separazione->mossa);
    }
    EXPECT_EQ(risorse.arresto(), verifica::Arresto::Nessuno);
  }
}

// Random words, most of them V's long enough to count, between runs of
// every kind of whitespace.
std::string ParoleCasuali(std::mt19937& g, std::size_t parole) {
  std::string testo;
  for (std::size_t k = 0; k < parole; ++k) {
    for (std::size_t n = 1 + g() % 3; n > 0; --n) testo += " \t\n\v\f\r"[g() % 6];
    for (std::size_t n = 1 + g() % 9; n > 0; --n) testo += "VVVAB"[g() % 5];
  }
  return testo;
}

// Where each prefix of k words ends, as the search cuts them: the literal
// definition, for the oracle.
std::vector<std::size_t> FiniDeiPrefissi(const std::string& testo) {
  std::vector<std::size_t> fini;
  std::size_t i = 0;
  while (i < testo.size() && Spazio(testo[i])) ++i;
  fini.push_back(i);
  while (i < testo.size()) {
    while (i < testo.size() && !Spazio(testo[i])) ++i;
    while (i < testo.size() && Spazio(testo[i])) ++i;
    fini.push_back(i);
  }
  return fini;
}

// Against the scan of every prefix: when the counts, once apart, stay
// apart, the word found is the first on which they part, and it is found
// in a few dozen trials among thousands of words.
TEST(TagliaPrefisso, LaPrimaComeLaScansioneDiOgniPrefisso) {
  for (std::uint32_t seme = 1; seme <= 30; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 g(seme);
    const std::string testo = ParoleCasuali(g, 1 + g() % 5000);
    const std::size_t parole = verifica::Parole(testo);
    const std::size_t da = 1 + g() % parole;
    std::size_t prove = 0;
    // One more from the word `da` on.
    const verifica::Confronta confronta = [&](std::string_view t) {
      ++prove;
      const std::int64_t n = static_cast<std::int64_t>(verifica::Parole(t));
      return std::optional<Confronto>(Confronto{n, n + (n >= static_cast<std::int64_t>(da) ? 1 : 0)});
    };
    // The literal search: the first prefix on which the counts differ.
    const std::vector<std::size_t> fini = FiniDeiPrefissi(testo);
    std::size_t prima = 0;
    for (; prima <= parole; ++prima) {
      const Confronto c = *confronta(std::string_view(testo).substr(0, fini[prima]));
      if (c.atteso != c.ottenuto) break;
    }
    ASSERT_GE(prima, 1U);
    ASSERT_LE(prima, parole);
    prove = 0;
    verifica::Risorse risorse = Illimitate();
    const verifica::Prefisso p = verifica::TagliaPrefisso(testo, *confronta(testo), confronta, risorse);
    ASSERT_TRUE(p.separazione);
    EXPECT_EQ(p.separazione->parola, prima);
    EXPECT_EQ(p.testo, testo.substr(0, fini[prima]));
    EXPECT_EQ(p.separazione->byte, fini[prima - 1]);
    const std::size_t fine = testo.find_first_of(" \t\n\v\f\r", fini[prima - 1]);
    EXPECT_EQ(p.separazione->mossa, testo.substr(fini[prima - 1], fine - fini[prima - 1]));
    EXPECT_LE(prove, 30U) << parole << " parole";
  }
}

// A routine that splits words at the edges of blocks, on random texts:
// whatever word the search names straddles an edge, the counts agree on
// the prefix before it and differ on the one with it.
TEST(TagliaPrefisso, AlBordoDiUnBlocco) {
  std::size_t trovate = 0;
  for (std::uint32_t seme = 1; seme <= 30; ++seme) {
    SCOPED_TRACE(seme);
    std::mt19937 g(seme);
    const std::string testo = ParoleCasuali(g, 200 + g() % 2000);
    const std::size_t blocco = 64 << (g() % 4);
    const verifica::Confronta confronta = [blocco](std::string_view t) {
      return std::optional<Confronto>(Confronto{Conta(t, 0), Conta(t, blocco)});
    };
    const Confronto tutto = *confronta(testo);
    if (tutto.atteso == tutto.ottenuto) continue;
    ++trovate;
    verifica::Risorse risorse = Illimitate();
    const verifica::Prefisso p = verifica::TagliaPrefisso(testo, tutto, confronta, risorse);
    ASSERT_TRUE(p.separazione);
    const verifica::Separazione& s = *p.separazione;
    EXPECT_EQ(testo.compare(s.byte, s.mossa.size(), s.mossa), 0);
    EXPECT_GT(s.byte % blocco + s.mossa.size(), blocco) << "the word lies inside one block";
    const Confronto prima = *confronta(std::string_view(testo).substr(0, s.byte));
    EXPECT_EQ(prima.atteso, prima.ottenuto);
    EXPECT_NE(p.conteggi.atteso, p.conteggi.ottenuto);
    EXPECT_EQ(p.conteggi.atteso, Conta(p.testo, 0));
    EXPECT_TRUE(testo.starts_with(p.testo));
  }
  // The texts hold such words often enough for the test to mean something.
  EXPECT_GE(trovate, 20U);
}

// When the trials run out, the shortest prefix found so far, without a word.
TEST(TagliaPrefisso, ProveFinite) {
  std::mt19937 g(7);
  const std::string testo = ParoleCasuali(g, 5000);
  std::size_t prove = 0;
  const verifica::Confronta confronta = [&](std::string_view t) {
    ++prove;
    const std::int64_t n = static_cast<std::int64_t>(verifica::Parole(t));
    return std::optional<Confronto>(Confronto{n, n + (n >= 3000 ? 1 : 0)});
  };
  const std::vector<std::size_t> fini = FiniDeiPrefissi(testo);
  verifica::Risorse risorse(15, std::chrono::steady_clock::time_point::max());
  const verifica::Prefisso p = verifica::TagliaPrefisso(testo, {5000, 5001}, confronta, risorse);
  // 0, 1, 2, 4 ... 2048 agree, 4096 differs, and the halving's first
  // trial, 3072, differs too.
  EXPECT_EQ(prove, 15U);
  EXPECT_EQ(risorse.arresto(), verifica::Arresto::Prove);
  EXPECT_EQ(p.testo, testo.substr(0, fini[3072]));
  EXPECT_EQ(p.conteggi.atteso, 3072);
  EXPECT_EQ(p.conteggi.ottenuto, 3073);
  EXPECT_FALSE(p.separazione);
}

}  // namespace
