// orvelo-disegna as a user runs it: the failures byte for byte as orvelo-sol
// gives them for the same arguments and files, with its own name in the
// usage text; and the pictures, read back, checked by xmllint and rendered
// by rsvg-convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "figura.hpp"
#include "oracoli.hpp"
#include "processo.hpp"
#include "vint.hpp"

namespace {

using prova::Caso;
using prova::Invocazione;
using prova::UscitaStandard;

const std::string USO =
    "Linea di comando errata!\n"
    "orvelo-disegna nomefile\n"
    "nomefile: file contenente le coordinate\n";
const std::string SCRITTURA = "Errore nella scrittura dei risultati!\n";

Invocazione ConFile(const std::string& contenuto) {
  return {.argomenti = {"punti.txt"}, .file = {{"punti.txt", contenuto}}};
}

const Caso CASI[] = {
    {"nessun argomento", {}, "", USO, 1},
    {"due argomenti", {.argomenti = {"a", "b"}}, "", USO, 1},
    {"file inesistente", {.argomenti = {"manca.txt"}}, "", "Errore nell'apertura del file manca.txt!\n", 2},
    {"cartella", {.argomenti = {"dir"}, .cartelle = {"dir"}}, "", "Errore nella lettura del file dir!\n", 2},
    {"nome troppo lungo",
     {.argomenti = {std::string(256, 'n')}},
     "",
     "Nome di file troppo lungo: al massimo 255 caratteri!\n",
     1},
    {"conteggio zero", ConFile("0\n"), "", "Il numero dei punti nel file punti.txt è minore di 1!\n", 4},
    {"coordinata non intera", ConFile("2\n0 0\n1.5 2\n"), "", "Coordinata non intera al punto 2 del file punti.txt!\n",
     4},
    {"coordinata incollata", ConFile("2\n0 0\n3 7,5\n"), "", "Coordinata non intera al punto 2 del file punti.txt!\n",
     4},
    // A file of /proc reports 0 bytes and holds its process's argv: the
    // NUL after argv[0] is no coordinate, and point 3 is the one named.
    {"file di /proc",
     {.argomenti = {"/proc/self/cmdline"}, .comando = "3 0 0 3 4 "},
     "",
     "Coordinata non intera al punto 3 del file /proc/self/cmdline!\n",
     4},
    {"invocato con sequenza di escape",
     {.comando = "\x1b[31mX"},
     "",
     "Linea di comando errata!\n"
     "\\033[31mX nomefile\n"
     "nomefile: file contenente le coordinate\n",
     1},
    {"coppie mancanti", ConFile("3\n0 0\n1 1\n"), "", "Il file punti.txt contiene meno dei 3 punti dichiarati!\n", 4},
    // The document is far larger than the report, and still all or nothing.
    {"uscita su dispositivo pieno",
     {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = UscitaStandard::DispositivoPieno},
     "",
     SCRITTURA,
     2},
    {"uscita chiusa",
     {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = UscitaStandard::Chiusa},
     "",
     SCRITTURA,
     2},
};

class OrveloDisegnaE2E : public testing::TestWithParam<Caso> {};

TEST_P(OrveloDisegnaE2E, StreamsAndStatus) { prova::Verifica(PROGRAMMA_ORVELO_DISEGNA, "orvelo-disegna", GetParam()); }

INSTANTIATE_TEST_SUITE_P(Tabella, OrveloDisegnaE2E, testing::ValuesIn(CASI), prova::NomeCaso);

struct Confronto {
  std::string nome;
  Invocazione inv;
};

void PrintTo(const Confronto& c, std::ostream* os) { *os << c.nome; }

std::string Ripeti(const std::string& testo, int volte) {
  std::string s;
  for (int i = 0; i < volte; ++i) s += testo;
  return s;
}

// Bad command lines and bad files: every one fails in both programs with the
// same message and status, and the drawing writes nothing.
const Confronto CONFRONTI[] = {
    {"nessun argomento", {}},
    {"tre argomenti", {.argomenti = {"a", "b", "c"}}},
    {"nome vuoto", {.argomenti = {""}}},
    {"nome con sequenza di escape", {.argomenti = {"\x1b[31mx"}}},
    {"nome troppo lungo", {.argomenti = {std::string(300, 'n')}}},
    {"cartella", {.argomenti = {"dir"}, .cartelle = {"dir"}}},
    {"file vuoto", ConFile("")},
    {"conteggio non numerico", ConFile("tre\n0 0\n")},
    {"conteggio negativo", ConFile("-3\n0 0\n")},
    {"conteggio fuori intervallo", ConFile("2147483648\n0 0\n")},
    {"solo il conteggio", ConFile("3")},
    {"coppia a meta", ConFile("2\n0 0\n3")},
    {"troncato dopo un segno", ConFile("2\n0 0\n3 -")},
    {"conteggio enorme", ConFile("1000000000\n0 0\n1 1\n")},
    {"coordinata non numerica", ConFile("2\n0 0\n3 x\n")},
    {"coordinata fuori intervallo", ConFile("2\n0 0\n3 2147483648\n")},
    {"coordinata sotto l'intervallo", ConFile("1\n-2147483649 0\n")},
    // Read in parts on several threads: the first fault in file order still.
    {"file grande con un difetto in fondo", ConFile("300000\n" + Ripeti("1 2\n", 299999) + "1 x\n")},
    {"pipe con conteggio enorme", {.argomenti = {"/dev/stdin"}, .ingresso = "1000000000\n0 0\n"}},
    {"fifo con una coordinata decimale", {.argomenti = {"f"}, .fifo = {{"f", "2\n0 0\n0.5 1\n"}}}},
    {"dispositivo pieno", {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = UscitaStandard::DispositivoPieno}},
    {"uscita chiusa", {.argomenti = {"p"}, .file = {{"p", "1 0 0"}}, .uscita = UscitaStandard::Chiusa}},
};

class ComeOrveloSol : public testing::TestWithParam<Confronto> {};

// Both invoked by the same name, so that even the usage text is the same.
TEST_P(ComeOrveloSol, StessoMessaggioEStato) {
  const Confronto& c = GetParam();
  const prova::Esecuzione sol = prova::Lancia(PROGRAMMA_ORVELO_SOL, "./orvelo", c.inv);
  const prova::Esecuzione disegna = prova::Lancia(PROGRAMMA_ORVELO_DISEGNA, "./orvelo", c.inv);
  ASSERT_NE(sol.status, 0) << "not a failure of orvelo-sol: " << sol.out;
  EXPECT_FALSE(sol.err.empty());
  EXPECT_EQ(disegna.err, sol.err);
  EXPECT_EQ(disegna.status, sol.status);
  EXPECT_EQ(disegna.out, "");
}

std::string NomeConfronto(const testing::TestParamInfo<Confronto>& info) {
  std::string s;
  for (const char ch : info.param.nome) s += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Tabella, ComeOrveloSol, testing::ValuesIn(CONFRONTI), NomeConfronto);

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

std::string LeggiFile(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  EXPECT_TRUE(f) << percorso;
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

File Esempio() {
  // examples/punti.txt, as the README shows it.
  File f = DaCoppie("punti.txt", {{0, 0}, {0, 1}, {0, -1}, {0, 3}, {4, 3}, {4, 0}});
  EXPECT_EQ(LeggiFile(std::string(CARTELLA_SORGENTI) + "/examples/punti.txt"), f.testo);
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

prova::Esecuzione Disegna(const File& f) {
  return prova::Lancia(PROGRAMMA_ORVELO_DISEGNA, "orvelo-disegna", ConFile(f.testo));
}

// The polyline's N + 1 vertices, mapped back through the picture's scale, are
// the points of the literal scan's tour in order, from point 1 back to it;
// the title and the caption are what orvelo-sol prints for the file.
TEST_P(Figure, IlPercorsoEIlResoconto) {
  const File& file = GetParam();
  const prova::Esecuzione disegno = Disegna(file);
  ASSERT_EQ(disegno.status, 0) << disegno.err;
  EXPECT_EQ(disegno.err, "");
  const prova::Esecuzione sol = prova::Lancia(PROGRAMMA_ORVELO_SOL, "orvelo-sol", ConFile(file.testo));
  ASSERT_EQ(sol.status, 0) << sol.err;

  const figura::Figura f = figura::Leggi(disegno.out);
  EXPECT_EQ(f.titolo + "\n", sol.out);
  EXPECT_EQ(f.didascalia + "\n", sol.out);
  const figura::Scala scala = figura::ScalaPer(file.x, file.y);
  const std::vector<std::uint32_t> ordine = oracolo::Percorso(file.x, file.y);
  ASSERT_EQ(f.vertici.size(), file.x.size());
  for (std::size_t i = 0; i < f.vertici.size(); ++i) {
    std::int64_t x = 0, y = 0;
    ASSERT_TRUE(scala.Da(f.vertici[i], x, y)) << "vertice " << i;
    EXPECT_EQ(x, file.x[ordine[i]]) << "vertice " << i;
    EXPECT_EQ(y, file.y[ordine[i]]) << "vertice " << i;
  }
  // The leg back to point 1, from the last point visited.
  EXPECT_EQ(f.da.x, f.vertici.back().x);
  EXPECT_EQ(f.da.y, f.vertici.back().y);
  EXPECT_EQ(f.a.x, f.vertici.front().x);
  EXPECT_EQ(f.a.y, f.vertici.front().y);
  // A pipe gives the same picture.
  const prova::Esecuzione pipe =
      prova::Lancia(PROGRAMMA_ORVELO_DISEGNA, "orvelo-disegna", {.argomenti = {"/dev/stdin"}, .ingresso = file.testo});
  EXPECT_EQ(pipe.status, 0);
  EXPECT_EQ(pipe.out, disegno.out);
}

// Runs a tool of the system found on PATH on the picture, as giro.svg in
// the working directory.
prova::Esecuzione Strumento(const std::string& percorso, std::vector<std::string> argomenti, const std::string& svg) {
  argomenti.emplace_back("giro.svg");
  return prova::Lancia(percorso, percorso, {.argomenti = argomenti, .file = {{"giro.svg", svg}}});
}

TEST_P(Figure, XmlBenFormato) {
  const std::string xmllint = figura::SuPath("xmllint");
  if (xmllint.empty()) GTEST_SKIP() << "xmllint non è sul PATH (pacchetto libxml2-utils): .ci/run lo installa";
  const prova::Esecuzione disegno = Disegna(GetParam());
  ASSERT_EQ(disegno.status, 0);
  const prova::Esecuzione e = Strumento(xmllint, {"--noout"}, disegno.out);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.err, "");
}

// The distance of `p` from the segment from `a` to `b`.
double DistanzaDalTratto(figura::Posizione p, figura::Posizione a, figura::Posizione b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A rendered picture of the file: at its size, on white, each dot dark
// where its point is (the dots of up to a few thousand points lie over the
// tour) and the ring in its colour around point 1.
void VerificaPixel(const File& file, const figura::Immagine& img) {
  ASSERT_EQ(img.larghezza, 1000U);
  ASSERT_EQ(img.altezza, 1040U);
  EXPECT_EQ(img.Colore(0, 0), 0xffffffU);
  EXPECT_EQ(img.Colore(999, 1039), 0xffffffU);
  const figura::Scala scala = figura::ScalaPer(file.x, file.y);
  const figura::Posizione primo = scala.Su(file.x[1], file.y[1]);
  const figura::Posizione ultimo =
      scala.Su(file.x[oracolo::Percorso(file.x, file.y).back()], file.y[oracolo::Percorso(file.x, file.y).back()]);
  EXPECT_EQ(img.Colore(primo.x + 9, primo.y), 0xdd2222U) << "l'anello del punto 1";
  for (std::size_t k = 1; k <= file.x.size(); ++k) {
    const figura::Posizione p = scala.Su(file.x[k], file.y[k]);
    // The ring and the label of point 1, and the leg back to it on its pale
    // band, are drawn over what lies near them.
    if (std::abs(p.x - primo.x) < 30 && std::abs(p.y - primo.y) < 30) continue;
    if (DistanzaDalTratto(p, ultimo, primo) < 5) continue;
    ASSERT_EQ(img.Colore(p.x, p.y), 0x222222U) << "il punto " << k;
  }
}

// How far a colour is from white, as a direction: a colour blended with the
// white under it, as a thin line is, keeps it.
std::array<double, 3> Tinta(std::uint32_t c) {
  std::array<double, 3> t{255.0 - (c >> 16), 255.0 - ((c >> 8) & 0xff), 255.0 - (c & 0xff)};
  const double norma = std::hypot(t[0], t[1], t[2]);
  for (double& v : t) v = norma == 0 ? 0 : v / norma;
  return t;
}

double Somiglianza(std::uint32_t a, std::uint32_t b) {
  const auto ta = Tinta(a), tb = Tinta(b);
  return ta[0] * tb[0] + ta[1] * tb[1] + ta[2] * tb[2];
}

// The legend's two ends, as rendered: the colour that it calls the start
// and the one that it calls the end.
struct Legenda {
  std::uint32_t inizio = 0, fine = 0;
};

Legenda LeggiLegenda(const figura::Immagine& img) {
  const Legenda l{img.Colore(96, 1020), img.Colore(240, 1020)};
  EXPECT_LT(Somiglianza(l.inizio, l.fine), 0.95) << std::hex << l.inizio << " " << l.fine;
  // The return leg's sample, in its red.
  EXPECT_EQ(img.Colore(726, 1020), 0xdd2222U);
  return l;
}

// The tour's first legs look like the legend's start and its last ones like
// its end: the colour in the middle of each leg, where no other leg, dot or
// mark lies over it, is nearer the end of the legend it should be.
void VerificaDirezione(const File& file, const figura::Figura& f, const figura::Immagine& img) {
  const Legenda legenda = LeggiLegenda(img);
  const std::size_t tratti = f.vertici.size() - 1;
  if (tratti < 2) return;
  const std::size_t parte = std::max<std::size_t>(1, tratti / 10);
  int giusti = 0, provati = 0;
  for (std::size_t i = 0; i < tratti; ++i) {
    const bool primo = i < parte, ultimo = i >= tratti - parte;
    if (primo == ultimo) continue;
    const figura::Posizione a = f.vertici[i], b = f.vertici[i + 1];
    const figura::Posizione m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (std::hypot(b.x - a.x, b.y - a.y) < 8) continue;
    const std::uint32_t c = img.Colore(m.x, m.y);
    if (c == 0xffffffU || c == 0x222222U || c == 0xdd2222U) continue;
    ++provati;
    const double inizio = Somiglianza(c, legenda.inizio), fine = Somiglianza(c, legenda.fine);
    giusti += (primo ? inizio > fine : fine > inizio) ? 1 : 0;
  }
  // Only tours of coincident points have no leg to look at.
  if (tratti >= 8) {
    ASSERT_GT(provati, 0) << file.nome;
  }
  // Legs cross: a few middles lie under a later leg.
  EXPECT_GE(giusti, provati * 8 / 10) << giusti << " su " << provati;
}

// The leg back to point 1 over everything else: the middle of each dash
// is its red, wherever it crosses other legs and dots, but near point 1,
// whose ring and label lie over it.
void VerificaRitorno(const figura::Figura& f, const figura::Immagine& img) {
  const double dx = f.a.x - f.da.x, dy = f.a.y - f.da.y, lunghezza = std::hypot(dx, dy);
  if (lunghezza < 60) return;
  int rossi = 0, provati = 0;
  for (double t = 4; t < lunghezza - 30; t += 14) {
    ++provati;
    rossi += img.Colore(f.da.x + dx * t / lunghezza, f.da.y + dy * t / lunghezza) == 0xdd2222U ? 1 : 0;
  }
  EXPECT_GE(rossi, provati * 95 / 100) << rossi << " su " << provati;
}

TEST_P(Figure, RsvgConvertLaDisegna) {
  const std::string rsvg = figura::SuPath("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert non è sul PATH (pacchetto librsvg2-bin): .ci/run lo installa";
  const prova::Esecuzione disegno = Disegna(GetParam());
  ASSERT_EQ(disegno.status, 0);
  const prova::Esecuzione e = Strumento(rsvg, {}, disegno.out);
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.err, "");
  const figura::Immagine img = figura::DecodificaPng(e.out);
  VerificaPixel(GetParam(), img);
  const figura::Figura f = figura::Leggi(disegno.out);
  VerificaDirezione(GetParam(), f, img);
  VerificaRitorno(f, img);
}

// 10^5 points: the dots and the line thin enough that the square is no dark
// field, and the tour's colours showing; the document well formed, its
// direction and its leg back as at few points.
TEST(FiguraGrande, CentomilaPunti) {
  const std::string rsvg = figura::SuPath("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert non è sul PATH (pacchetto librsvg2-bin): .ci/run lo installa";
  const File file = Uniformi(100000, 100000000, 11);
  const prova::Esecuzione disegno = Disegna(file);
  ASSERT_EQ(disegno.status, 0);
  const std::string xmllint = figura::SuPath("xmllint");
  if (!xmllint.empty()) {
    const prova::Esecuzione e = Strumento(xmllint, {"--noout"}, disegno.out);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.err, "");
  }
  const prova::Esecuzione e = Strumento(rsvg, {}, disegno.out);
  ASSERT_EQ(e.status, 0) << e.err;
  const figura::Immagine img = figura::DecodificaPng(e.out);
  ASSERT_EQ(img.larghezza, 1000U);
  std::size_t scuri = 0, bianchi = 0, colorati = 0, tutti = 0;
  for (int y = 40; y < 960; ++y) {
    for (int x = 40; x < 960; ++x) {
      const std::uint32_t c = img.Colore(x, y);
      const std::uint32_t r = c >> 16, g = (c >> 8) & 0xff, b = c & 0xff;
      const std::uint32_t alto = std::max({r, g, b}), basso = std::min({r, g, b});
      ++tutti;
      scuri += alto < 0x60 ? 1 : 0;
      bianchi += basso >= 0xf0 ? 1 : 0;
      colorati += alto - basso >= 0x30 ? 1 : 0;
    }
  }
  EXPECT_LT(scuri * 10, tutti) << scuri << " scuri su " << tutti;
  EXPECT_GT(bianchi * 4, tutti) << bianchi << " bianchi su " << tutti;
  EXPECT_GT(colorati * 4, tutti) << colorati << " colorati su " << tutti;
  const figura::Figura f = figura::Leggi(disegno.out);
  EXPECT_EQ(f.lato_puntino, 1);
  VerificaDirezione(file, f, img);
  VerificaRitorno(f, img);
}

std::string NomeFile(const testing::TestParamInfo<File>& file) {
  std::string s;
  for (const char ch : file.param.nome) s += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(File, Figure, testing::ValuesIn(Files()), NomeFile);

bool Chiaro(std::uint32_t c) { return (c >> 16) > 0xb0 && ((c >> 8) & 0xff) > 0xb0 && (c & 0xff) > 0xb0; }

// The example's leg back, from point 6 at (4, 0) to point 1 at (0, 0),
// dashed in red on a pale band over the tour; the arrowheads on the legs
// that no other leg covers, wide where the leg comes from and pointed where
// it goes: at the top from (0, 3) to (4, 3), on the right down to (4, 0).
void VerificaUltimoTratto(const File& file, const figura::Immagine& img) {
  ASSERT_EQ(img.larghezza, 1000U);
  const figura::Scala scala = figura::ScalaPer(file.x, file.y);
  const figura::Posizione da = scala.Su(4, 0), a = scala.Su(0, 0);
  ASSERT_EQ(da.y, a.y);
  // Dashes of 8 pixels and gaps of 6 from point 6: the middle of each dash is
  // red, a gap shows the pale band.
  int rossi = 0, chiari = 0;
  for (double t = 4; da.x - t > a.x + 14; t += 14) {
    rossi += img.Colore(da.x - t, da.y) == 0xdd2222U ? 1 : 0;
    chiari += Chiaro(img.Colore(da.x - t - 7, da.y)) ? 1 : 0;
  }
  EXPECT_GT(rossi, 50);
  EXPECT_EQ(chiari, rossi);
  const Legenda legenda = LeggiLegenda(img);
  const struct {
    figura::Posizione da, a;
  } lati[] = {{scala.Su(0, 3), scala.Su(4, 3)}, {scala.Su(4, 3), scala.Su(4, 0)}};
  for (const auto& [p, q] : lati) {
    const double l = std::hypot(q.x - p.x, q.y - p.y), ux = (q.x - p.x) / l, uy = (q.y - p.y) / l;
    const figura::Posizione m{(p.x + q.x) / 2, (p.y + q.y) / 2};
    // 3 pixels to the side of the leg, 4 behind the middle and 4 ahead.
    const std::uint32_t dietro = img.Colore(m.x - 4 * ux - 3 * uy, m.y - 4 * uy + 3 * ux);
    const std::uint32_t avanti = img.Colore(m.x + 4 * ux - 3 * uy, m.y + 4 * uy + 3 * ux);
    EXPECT_FALSE(Chiaro(dietro)) << std::hex << dietro;
    EXPECT_EQ(avanti, 0xffffffU) << std::hex << avanti;
    // Both late in the tour: nearer the legend's end.
    EXPECT_GT(Somiglianza(dietro, legenda.fine), Somiglianza(dietro, legenda.inizio)) << std::hex << dietro;
  }
  // The first leg, up from point 1 to point 2, lies under the third, which
  // goes the same way; its arrowhead, over both, is in the start's colour.
  const figura::Posizione m = scala.Su(0, 0), n = scala.Su(0, 1);
  const std::uint32_t freccia = img.Colore(m.x + 2, (m.y + n.y) / 2 + 3);
  EXPECT_GT(Somiglianza(freccia, legenda.inizio), Somiglianza(freccia, legenda.fine)) << std::hex << freccia;
}

TEST(FiguraDellEsempio, UltimoTrattoTratteggiato) {
  const std::string rsvg = figura::SuPath("rsvg-convert");
  if (rsvg.empty()) GTEST_SKIP() << "rsvg-convert non è sul PATH (pacchetto librsvg2-bin): .ci/run lo installa";
  const File file = Esempio();
  const prova::Esecuzione disegno = Disegna(file);
  ASSERT_EQ(disegno.status, 0);
  VerificaUltimoTratto(file, figura::DecodificaPng(Strumento(rsvg, {}, disegno.out).out));
}

// The picture that the README shows, examples/punti.png, is the example's as
// the program draws it now: made again whenever the drawing changes.
TEST(FiguraDellEsempio, IlPngDelReadmeEAggiornato) {
  const File file = Esempio();
  const figura::Immagine img = figura::DecodificaPng(LeggiFile(std::string(CARTELLA_SORGENTI) + "/examples/punti.png"));
  VerificaPixel(file, img);
  VerificaUltimoTratto(file, img);
}

}  // namespace
