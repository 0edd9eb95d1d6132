#include "disegno.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "scala.hpp"

namespace disegna {

using namespace orvelo;

namespace {

void Intero(std::string& s, std::int64_t v) {
  std::array<char, 20> testo{};
  s.append(testo.data(), std::to_chars(testo.data(), testo.data() + testo.size(), v).ptr);
}

// Positions on the canvas written with at most a given number of decimals.
class Cifre {
 public:
  explicit Cifre(int decimali) : decimali_(decimali) {
    for (int i = 0; i < decimali; ++i) potenza_ *= 10;
  }

  // `v`, at least 0, rounded to the decimals, without trailing zeros. The
  // rounding of a multiplication by a positive number keeps the order of the
  // values, and so does llround: the written values keep it too.
  void Scrivi(std::string& s, double v) const {
    const std::int64_t q = std::llround(v * static_cast<double>(potenza_));
    Intero(s, q / potenza_);
    std::int64_t resto = q % potenza_;
    if (resto == 0) return;
    int cifre = decimali_;
    for (; resto % 10 == 0; resto /= 10) --cifre;
    std::array<char, 20> testo{};
    char* const fine = std::to_chars(testo.data(), testo.data() + testo.size(), resto).ptr;
    s += '.';
    s.append(static_cast<std::size_t>(cifre - (fine - testo.data())), '0');
    s.append(testo.data(), fine);
  }

 private:
  int decimali_;
  std::int64_t potenza_ = 1;
};

// The document as it grows, and how its positions are written: the polyline's
// vertices, the marks of point 1 and the last leg with the decimals that keep
// the file's coordinates (scala.hpp), the dots and the sizes with at most
// two, a hundredth of a pixel, since they only show where the points are.
struct Foglio {
  const Punti& punti;
  Scala scala;
  Cifre cifre;
  Cifre puntini;
  std::string s;

  explicit Foglio(const Punti& p) : punti(p), scala(p), cifre(scala.Decimali()), puntini(2) {}

  // Point k as a vertex of the polyline: x,y.
  void Vertice(std::uint32_t k) {
    cifre.Scrivi(s, scala.X(punti.x[k]));
    s += ',';
    cifre.Scrivi(s, scala.Y(punti.y[k]));
  }

  // Point k's position as two attributes, moved by dx and dy pixels.
  void Attributi(std::string_view nx, std::string_view ny, std::uint32_t k, double dx = 0, double dy = 0) {
    s += nx;
    s += "=\"";
    cifre.Scrivi(s, scala.X(punti.x[k]) + dx);
    s += "\" ";
    s += ny;
    s += "=\"";
    cifre.Scrivi(s, scala.Y(punti.y[k]) + dy);
    s += '"';
  }
};

constexpr std::size_t PUNTI_PER_TRACCIATO = 1000;

// The sizes that scale with the points: the side of a dot and the width of
// the tour's line. Spread over the drawing's square, n points lie about
// 920 / sqrt(n) pixels apart (375 for 6, 29 for 10^3, 2.9 for 10^5); a dot
// a sixth of that, a line a tenth, cover together a small part of the
// square however many points there are, within bounds that keep a few
// points easy to see and 10^5 of them apart.
struct Misure {
  double puntino;
  double linea;
};

Misure MisurePer(std::size_t punti) {
  const double passo = (tela::LATO - 2 * tela::MARGINE) / std::sqrt(static_cast<double>(punti));
  return {std::clamp(passo / 6, 1.0, 4.0), std::clamp(passo / 10, 0.6, 2.5)};
}

// Each dot a square, a stroke as wide as it is long, a few bytes a point, in
// paths of a thousand. rsvg-convert draws a million of them in a quarter of
// the time that round caps take, and paths of a thousand in a tenth of the
// memory of one path. The caps of segments of no length, the shortest to
// write, some renderers leave out.
void Puntini(Foglio& f, double lato) {
  std::string passo = "h";
  f.puntini.Scrivi(passo, lato);
  f.s += R"(<g fill="none" stroke="#222" stroke-width=")";
  f.puntini.Scrivi(f.s, lato);
  f.s += "\">\n";
  const std::size_t n = f.punti.x.size();
  for (std::size_t k = 1; k <= n; ++k) {
    if (k % PUNTI_PER_TRACCIATO == 1) f.s += "<path d=\"";
    f.s += 'M';
    f.puntini.Scrivi(f.s, f.scala.X(f.punti.x[k]) - lato / 2);
    f.s += ' ';
    f.puntini.Scrivi(f.s, f.scala.Y(f.punti.y[k]));
    f.s += passo;
    if (k % PUNTI_PER_TRACCIATO == 0 || k == n) f.s += "\"/>\n";
  }
  f.s += "</g>\n";
}

// The tour's colours, from its start to its end: green, teal, blue, violet,
// all far from the red of the return leg and the dark grey of the dots, and
// dark enough to stand out on white.
constexpr std::array<std::array<int, 3>, 4> RAMPA{
    {{0x1b, 0x9e, 0x3e}, {0x1c, 0x9a, 0xb0}, {0x2f, 0x5f, 0xd0}, {0x9a, 0x2f, 0xc0}}};

// The colour at `t`, from 0 at the start to 1 at the end, as #rrggbb.
std::string ColoreRampa(double t) {
  const double posto = std::clamp(t, 0.0, 1.0) * static_cast<double>(RAMPA.size() - 1);
  const auto i = std::min(static_cast<std::size_t>(posto), RAMPA.size() - 2);
  const double u = posto - static_cast<double>(i);
  constexpr std::string_view CIFRE = "0123456789abcdef";
  std::string s = "#";
  for (std::size_t c = 0; c < 3; ++c) {
    const auto v = static_cast<unsigned>(std::lround(RAMPA[i][c] + u * (RAMPA[i + 1][c] - RAMPA[i][c])));
    s += CIFRE[v >> 4U];
    s += CIFRE[v & 0xFU];
  }
  return s;
}

// The tour's legs in at most this many runs of consecutive legs, one colour
// each: enough for the colour to change smoothly, few enough that each run
// costs one element.
constexpr std::size_t TRATTI_COLORATI = 64;

// An arrowhead in the middle of the leg from point a to point b, pointing
// to b, `lato` pixels long; nothing for a leg too short to hold it.
void Freccia(Foglio& f, std::uint32_t a, std::uint32_t b, double lato, const std::string& colore) {
  const double xa = f.scala.X(f.punti.x[a]), ya = f.scala.Y(f.punti.y[a]);
  const double dx = f.scala.X(f.punti.x[b]) - xa, dy = f.scala.Y(f.punti.y[b]) - ya;
  const double lunghezza = std::hypot(dx, dy);
  if (lunghezza < 3 * lato) return;
  const double ux = dx / lunghezza, uy = dy / lunghezza;
  const double mx = xa + dx / 2, my = ya + dy / 2;
  const double mezzo = lato / 2, ala = lato * 0.45;
  const auto vertice = [&](char comando, double x, double y) {
    f.s += comando;
    f.puntini.Scrivi(f.s, x);
    f.s += ' ';
    f.puntini.Scrivi(f.s, y);
  };
  f.s += "<path fill=\"" + colore + "\" d=\"";
  vertice('M', mx + ux * mezzo, my + uy * mezzo);
  vertice('L', mx - ux * mezzo - uy * ala, my - uy * mezzo + ux * ala);
  vertice('L', mx - ux * mezzo + uy * ala, my - uy * mezzo - ux * ala);
  f.s += "Z\"/>\n";
}

// The open tour, from point 1 to the last point visited, as polylines of
// consecutive legs coloured along the ramp; each run starts where the one
// before ends, and round caps close the joints. Over them, an arrowhead on
// the longest leg of each run: on every leg of a tour of few points, and
// on the long jumps of a large one, where the colour alone is hardest to
// follow.
void Percorso(Foglio& f, std::span<const std::uint32_t> ordine, double linea) {
  f.s += R"(<g fill="none" stroke-width=")";
  f.puntini.Scrivi(f.s, linea);
  f.s += "\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
  const std::size_t tratti = ordine.size() - 1;
  const std::size_t gruppi = std::clamp<std::size_t>(tratti, 1, TRATTI_COLORATI);
  const auto colore = [&](std::size_t g) {
    return ColoreRampa((static_cast<double>(g) + 0.5) / static_cast<double>(gruppi));
  };
  // The longest leg of each run, the first of equally long ones, is found
  // while the run is written: the points come in tour order, from all over
  // the vectors, and a second walk would wait on memory for each again.
  const auto quadrato = [&](std::size_t i) {
    const double dx = f.scala.X(f.punti.x[ordine[i + 1]]) - f.scala.X(f.punti.x[ordine[i]]);
    const double dy = f.scala.Y(f.punti.y[ordine[i + 1]]) - f.scala.Y(f.punti.y[ordine[i]]);
    return dx * dx + dy * dy;
  };
  std::array<std::size_t, TRATTI_COLORATI> lunghi{};
  for (std::size_t g = 0; g < gruppi; ++g) {
    f.s += "<polyline stroke=\"" + colore(g) + "\" points=\"";
    const std::size_t inizio = g * tratti / gruppi, fine = (g + 1) * tratti / gruppi;
    std::size_t lungo = inizio;
    double massimo = tratti > 0 ? quadrato(inizio) : 0;
    for (std::size_t i = inizio; i <= fine; ++i) {
      f.Vertice(ordine[i]);
      if (i < fine) f.s += ' ';
      if (i > inizio && i < fine) {
        const double q = quadrato(i);
        if (q > massimo) {
          massimo = q;
          lungo = i;
        }
      }
    }
    lunghi[g] = lungo;
    f.s += "\"/>\n";
  }
  f.s += "</g>\n<g stroke=\"none\">\n";
  const double lato = 4 + 3 * linea;
  for (std::size_t g = 0; g < gruppi && tratti > 0; ++g) {
    Freccia(f, ordine[lunghi[g]], ordine[lunghi[g] + 1], lato, colore(g));
  }
  f.s += "</g>\n";
}

// Under the caption's band: the ramp from "inizio" to "fine", and a piece
// of the return leg as it is drawn.
void Legenda(std::string& s) {
  constexpr int RIQUADRI = 10;
  s += "<g font-family=\"sans-serif\" font-size=\"14\">\n<text x=\"40\" y=\"1025\">inizio</text>\n";
  for (int i = 0; i < RIQUADRI; ++i) {
    s += "<rect fill=\"" + ColoreRampa((i + 0.5) / RIQUADRI) + "\" x=\"" + std::to_string(88 + 16 * i) +
         "\" y=\"1014\" width=\"16\" height=\"12\"/>\n";
  }
  s += "<text x=\"254\" y=\"1025\">fine</text>\n";
  s += "<line stroke=\"#d22\" stroke-width=\"3\" stroke-dasharray=\"8 6\" x1=\"722\" y1=\"1020\" x2=\"786\" "
       "y2=\"1020\"/>\n";
  s += "<text x=\"794\" y=\"1025\">ritorno al punto 1</text>\n</g>\n";
}

}  // namespace

std::string Disegna(const Punti& punti, std::span<const std::uint32_t> ordine, std::string_view didascalia) {
  Foglio f(punti);
  std::string& s = f.s;
  // Positions lie below 1000: a vertex takes at most 2 x (3 + 1 + d) + 2
  // characters, and each run of legs repeats one and adds 60; a dot takes
  // 2 x (3 + 1 + 2) + 6, a path of dots 12 more; the legend under 2 KB.
  const auto d = static_cast<std::size_t>(f.scala.Decimali());
  s.reserve(4096 + didascalia.size() * 2 + (ordine.size() + TRATTI_COLORATI) * (10 + 2 * d) + TRATTI_COLORATI * 60 +
            punti.x.size() * 20 + (punti.x.size() / PUNTI_PER_TRACCIATO + 1) * 12);
  const std::string larghezza = std::to_string(tela::LARGHEZZA), altezza = std::to_string(tela::ALTEZZA);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"\n width=\"" + larghezza + "\" height=\"" + altezza +
       "\" viewBox=\"0 0 " + larghezza + " " + altezza + "\">\n";
  s += "<title>";
  s += didascalia;
  s += "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";

  const Misure misure = MisurePer(punti.x.size());
  // Dots of 2 pixels and more over the tour, so that each point is seen;
  // smaller ones, where points crowd, under it, so that the tour's colours
  // are not lost in them.
  if (misure.puntino >= 2) {
    Percorso(f, ordine, misure.linea);
    Puntini(f, misure.puntino);
  } else {
    Puntini(f, misure.puntino);
    Percorso(f, ordine, misure.linea);
  }

  // The leg back to point 1 over everything but point 1's marks, on a pale
  // band that keeps it apart from the legs and dots it crosses.
  for (const char* tratto : {R"(<line stroke="#fff" stroke-opacity="0.8" stroke-width="7")",
                             R"(<line stroke="#d22" stroke-width="3" stroke-dasharray="8 6")"}) {
    s += tratto;
    s += "\n ";
    f.Attributi("x1", "y1", ordine.back());
    s += ' ';
    f.Attributi("x2", "y2", ordine.front());
    s += "/>\n";
  }

  s += R"(<circle fill="none" stroke="#d22" stroke-width="2.5" r="9" )";
  f.Attributi("cx", "cy", 1);
  // The label above and to the right of the ring, within the margin.
  s += "/>\n<text font-family=\"sans-serif\" font-size=\"16\" font-weight=\"bold\" fill=\"#d22\"\n ";
  f.Attributi("x", "y", 1, 10, -10);
  s += ">1</text>\n";

  s += "<text font-family=\"sans-serif\" font-size=\"20\" text-anchor=\"middle\"\n x=\"" +
       std::to_string(tela::LARGHEZZA / 2) + "\" y=\"" + std::to_string(tela::LATO + 20) + "\">";
  s += didascalia;
  s += "</text>\n";
  Legenda(s);
  s += "</svg>\n";
  return std::move(s);
}

}  // namespace disegna
