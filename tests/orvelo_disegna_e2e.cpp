// orvelo-disegna's pictures as a user gets them: read back, checked by
// xmllint and rendered by rsvg-convert. Its messages and statuses are rows
// of orvelo-sol's table (tabelle/orvelo.cpp), run by orvelo_e2e.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "figura.hpp"
#include "processo.hpp"
#include "testi.hpp"
#include "vint.hpp"

namespace {

using namespace comune;

using prova::Invocazione;

Invocazione ConFile(const std::string& contenuto) {
  return {.argomenti = {"punti.txt"}, .file = {{"punti.txt", contenuto}}};
}

// A point file's text and its points.
struct File {
  std::string nome;
  std::string testo;
  vint x, y;
};

File DaCoppie(std::string nome, const std::vector<std::pair<std::int32_t, std::int32_t>>& coppie) {
  File f{std::move(nome), std::to_string(coppie.size()) + "\n", {}, {}};
  for (const auto& [a, b] : coppie) {
    f.testo += std::to_string(a) + " " + std::to_string(b) + "\n";
    f.x.push_back(a);
    f.y.push_back(b);
  }
  return f;
}

// The bytes of a file of the sources.
std::string DeiSorgenti(const std::string& percorso) {
  const std::string testo = prova::LeggiFile(std::string(CARTELLA_SORGENTI) + "/" + percorso);
  EXPECT_FALSE(testo.empty()) << percorso;
  return testo;
}

File Esempio() {
  // examples/punti.txt, as the README shows it.
  File f = DaCoppie("punti.txt", {{0, 0}, {0, 1}, {0, -1}, {0, 3}, {4, 3}, {4, 0}});
  EXPECT_EQ(DeiSorgenti("examples/punti.txt"), f.testo);
  return f;
}

File Uniformi(std::size_t n, std::int32_t lato, std::uint32_t seme) {
  std::mt19937 gen(seme);
  std::uniform_int_distribution<std::int32_t> u(0, lato);
  std::vector<std::pair<std::int32_t, std::int32_t>> coppie(n);
  for (auto& c : coppie) c = {u(gen), u(gen)};
  return DaCoppie("uniformi-" + std::to_string(n), coppie);
}

std::vector<File> Files() {
  return {
      Esempio(),
      DaCoppie("un punto", {{5, 7}}),
      // The lowest number wins each tie.
      DaCoppie("parita", {{0, 0}, {0, 1}, {0, -1}, {0, 3}}),
      DaCoppie("coincidenti", {{1, 1}, {2, 2}, {1, 1}, {2, 2}, {1, 1}}),
      DaCoppie("in riga", {{-5, 9}, {5, 9}, {0, 9}, {-10, 9}}),
      DaCoppie("estremi", {{-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647}, {2147483646, 2147483647}}),
      DaCoppie("quadrato 3x3", {{1, 1}, {0, 0}, {2, 2}, {0, 2}, {2, 0}, {1, 0}, {0, 1}, {2, 1}, {1, 2}}),
      // More dots than one path holds.
      Uniformi(2500, 100000, 4),
  };
}

void PrintTo(const File& f, std::ostream* os) { *os << f.nome; }

class Figure : public testing::TestWithParam<File> {};

prova::Corsa Disegna(const File& f) {
  return prova::Avvia(PROGRAMMA_ORVELO_DISEGNA, "orvelo-disegna", ConFile(f.testo));
}

// The polyline's N + 1 vertices, mapped back through the picture's scale, are
// the points of the literal scan's tour in order, from point 1 back to it;
// the title and the caption are what orvelo-sol prints for the file.
TEST_P(Figure, IlPercorsoEIlResoconto) {
  const File& file = GetParam();
  const prova::Corsa disegno = Disegna(file);
  ASSERT_EQ(disegno.status, 0) << disegno.err;
  EXPECT_EQ(disegno.err, "");
  const prova::Corsa sol = prova::Avvia(PROGRAMMA_ORVELO_SOL, "orvelo-sol", ConFile(file.testo));
  ASSERT_EQ(sol.status, 0) << sol.err;

  const figura::Figura f = figura::Leggi(disegno.out);
  EXPECT_EQ(f.titolo + "\n", sol.out);
  EXPECT_EQ(f.didascalia + "\n", sol.out);
  figura::VerticiComeIlGiro(file.x, file.y, f);
  // A pipe gives the same picture.
  const prova::Corsa pipe =
      prova::Avvia(PROGRAMMA_ORVELO_DISEGNA, "orvelo-disegna", {.argomenti = {"/dev/stdin"}, .ingresso = file.testo});
  EXPECT_EQ(pipe.status, 0);
  EXPECT_EQ(pipe.out, disegno.out);
}

// Runs a tool of the system found on PATH on the picture, as giro.svg in
// the working directory.
prova::Corsa Strumento(const std::string& percorso, std::vector<std::string> argomenti, const std::string& svg) {
  argomenti.emplace_back("giro.svg");
  return prova::Avvia(percorso, percorso, {.argomenti = argomenti, .file = {{"giro.svg", svg}}});
}

TEST_P(Figure, XmlBenFormato) {
  const std::string xmllint = figura::SuPath("xmllint");
  if (xmllint.empty()) GTEST_SKIP() << "xmllint non è sul PATH (pacchetto libxml2-utils): .ci/run lo installa";
  const prova::Corsa disegno = Disegna(GetParam());
  ASSERT_EQ(disegno.status, 0);
  const prova::Corsa e = Strumento(xmllint, {"--noout"}, disegno.out);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.err, "");
}

// A rendered picture of the file: at its size, on white, each dot dark
// where its point is and the ring in its colour around point 1.
void VerificaPixel(const File& file, const figura::Immagine& img) {
  ASSERT_EQ(img.larghezza, 1000U);
  ASSERT_EQ(img.altezza, 1040U);
  EXPECT_EQ(img.Colore(0, 0), 0xffffffU);
  EXPECT_EQ(img.Colore(999, 1039), 0xffffffU);
  const figura::Scala scala = figura::ScalaPer(file.x, file.y);
  const figura::Posizione primo = scala.Su(file.x[1], file.y[1]);
  EXPECT_EQ(img.Colore(primo.x + 9, primo.y), 0xdd2222U) << "l'anello del punto 1";
  for (std::size_t k = 1; k <= file.x.size(); ++k) {
    const figura::Posizione p = scala.Su(file.x[k], file.y[k]);
    // The ring and the label of point 1 are drawn over what lies near it.
    if (std::abs(p.x - primo.x) < 30 && std::abs(p.y - primo.y) < 30 && k != 1) continue;
    ASSERT_EQ(img.Colore(p.x, p.y), 0x222222U) << "il punto " << k;
  }
}

TEST_P(Figure, RsvgConvertLaDisegna) {
  const std::string rsvg = figura::SuPath("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert non è sul PATH (pacchetto librsvg2-bin): .ci/run lo installa";
  const prova::Corsa disegno = Disegna(GetParam());
  ASSERT_EQ(disegno.status, 0);
  const prova::Corsa e = Strumento(rsvg, {}, disegno.out);
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.err, "");
  VerificaPixel(GetParam(), figura::DecodificaPng(e.out));
}

std::string NomeFile(const testing::TestParamInfo<File>& file) { return prova::NomeDiTest(file.param.nome); }

INSTANTIATE_TEST_SUITE_P(File, Figure, testing::ValuesIn(Files()), NomeFile);

bool Blu(std::uint32_t c) { return (c & 0xff) > 0xa0 && (c >> 16) < 0x80; }

// The example's last leg, from point 6 at (4, 0) back to point 1 at (0, 0),
// dashed in red over the tour's blue; the others blue only.
void VerificaUltimoTratto(const File& file, const figura::Immagine& img) {
  ASSERT_EQ(img.larghezza, 1000U);
  const figura::Scala scala = figura::ScalaPer(file.x, file.y);
  const figura::Posizione da = scala.Su(4, 0), a = scala.Su(0, 0);
  ASSERT_EQ(da.y, a.y);
  // Dashes of 8 pixels and gaps of 6 from point 6: the middle of each dash is
  // red, a gap shows the blue of the polyline under it.
  int rossi = 0, blu = 0;
  for (double t = 4 + 14; da.x - t > a.x + 14; t += 14) {
    rossi += img.Colore(da.x - t, da.y) == 0xdd2222U ? 1 : 0;
    blu += Blu(img.Colore(da.x - t - 7, da.y)) ? 1 : 0;
  }
  EXPECT_GT(rossi, 50);
  EXPECT_EQ(blu, rossi);
  // From point 4 at (0, 3) to point 5 at (4, 3).
  const figura::Posizione meta = scala.Su(2, 3);
  EXPECT_TRUE(Blu(img.Colore(meta.x, meta.y))) << std::hex << img.Colore(meta.x, meta.y);
}

TEST(FiguraDellEsempio, UltimoTrattoTratteggiato) {
  const std::string rsvg = figura::SuPath("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert non è sul PATH (pacchetto librsvg2-bin): .ci/run lo installa";
  const File file = Esempio();
  const prova::Corsa disegno = Disegna(file);
  ASSERT_EQ(disegno.status, 0);
  VerificaUltimoTratto(file, figura::DecodificaPng(Strumento(rsvg, {}, disegno.out).out));
}

// The picture that the README shows, examples/punti.png, is the example's as
// the program draws it now: made again whenever the drawing changes.
TEST(FiguraDellEsempio, IlPngDelReadmeEAggiornato) {
  const File file = Esempio();
  const figura::Immagine img = figura::DecodificaPng(DeiSorgenti("examples/punti.png"));
  VerificaPixel(file, img);
  VerificaUltimoTratto(file, img);
}

}  // namespace
