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
// the file's coordinates (scala.hpp), the dots with at most two, a hundredth
// of a pixel, since they only show where the points are.
struct Foglio {
  const Punti& punti;
  Scala scala;
  Cifre cifre;
  Cifre puntini;
  std::string s;

  explicit Foglio(const Punti& p)
      : punti(p), scala(p), cifre(scala.Decimali()), puntini(std::min(scala.Decimali(), 2)) {}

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

// Each dot a 4-pixel square, a stroke 4 pixels wide and as long, a few bytes
// a point, in paths of a thousand. rsvg-convert draws a million of them in a
// quarter of the time that round caps take, and paths of a thousand in a
// tenth of the memory of one path. The caps of segments of no length, the
// shortest to write, some renderers leave out.
void Puntini(Foglio& f) {
  f.s += "<g fill=\"none\" stroke=\"#222\" stroke-width=\"4\">\n";
  const std::size_t n = f.punti.x.size();
  for (std::size_t k = 1; k <= n; ++k) {
    if (k % PUNTI_PER_TRACCIATO == 1) f.s += "<path d=\"";
    f.s += 'M';
    f.puntini.Scrivi(f.s, f.scala.X(f.punti.x[k]) - 2);
    f.s += ' ';
    f.puntini.Scrivi(f.s, f.scala.Y(f.punti.y[k]));
    f.s += "h4";
    if (k % PUNTI_PER_TRACCIATO == 0 || k == n) f.s += "\"/>\n";
  }
  f.s += "</g>\n";
}

}  // namespace

std::string Disegna(const Punti& punti, std::span<const std::uint32_t> ordine, std::string_view didascalia) {
  Foglio f(punti);
  std::string& s = f.s;
  // Positions lie below 1000: a vertex takes at most 2 x (3 + 1 + d) + 2
  // characters, a dot 2 x (3 + 1 + 2) + 4, a path of dots 12 more.
  const auto d = static_cast<std::size_t>(f.scala.Decimali());
  s.reserve(1024 + didascalia.size() * 2 + (ordine.size() + 1) * (10 + 2 * d) + punti.x.size() * 16 +
            (punti.x.size() / PUNTI_PER_TRACCIATO + 1) * 12);
  const std::string larghezza = std::to_string(tela::LARGHEZZA), altezza = std::to_string(tela::ALTEZZA);
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"\n width=\"" + larghezza + "\" height=\"" + altezza +
       "\" viewBox=\"0 0 " + larghezza + " " + altezza + "\">\n";
  s += "<title>";
  s += didascalia;
  s += "</title>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";

  s += "<polyline fill=\"none\" stroke=\"#26a\" stroke-width=\"1.5\" stroke-linejoin=\"round\"\n points=\"";
  for (const std::uint32_t k : ordine) {
    f.Vertice(k);
    s += ' ';
  }
  f.Vertice(ordine.front());
  s += "\"/>\n";

  // Over the polyline's last leg, which shows through the gaps.
  s += "<line stroke=\"#d22\" stroke-width=\"2.5\" stroke-dasharray=\"8 6\"\n ";
  f.Attributi("x1", "y1", ordine.back());
  s += ' ';
  f.Attributi("x2", "y2", ordine.front());
  s += "/>\n";

  Puntini(f);

  s += R"(<circle fill="none" stroke="#d22" stroke-width="2.5" r="9" )";
  f.Attributi("cx", "cy", 1);
  // The label above and to the right of the ring, within the margin.
  s += "/>\n<text font-family=\"sans-serif\" font-size=\"16\" font-weight=\"bold\" fill=\"#d22\"\n ";
  f.Attributi("x", "y", 1, 10, -10);
  s += ">1</text>\n";

  s += "<text font-family=\"sans-serif\" font-size=\"20\" text-anchor=\"middle\"\n x=\"" +
       std::to_string(tela::LARGHEZZA / 2) + "\" y=\"" + std::to_string(tela::LATO + 20) + "\">";
  s += didascalia;
  s += "</text>\n</svg>\n";
  return std::move(s);
}

}  // namespace disegna
