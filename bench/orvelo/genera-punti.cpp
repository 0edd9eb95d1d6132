// Writes a point file of N points of one kind, the same bytes for the same
// arguments: genera-punti KIND N > file.
//   uniforme      uniform in [0, 10^8) x [0, 10^8)
//   grappoli      100 tight Gaussian clusters
//   identici      every point at one place
//   siti          100 distinct places, repeated in random order
//   retta         all on the line x = 5
//   reticolo      a square lattice of spacing 10, in random order
//   intero        uniform over the full 32-bit range
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

class Uscita {
 public:
  ~Uscita() { Svuota(); }
  void Numero(std::int64_t v, char dopo) {
    if (buffer_.size() > (1 << 20)) Svuota();
    char testo[24];
    const auto fine = std::to_chars(testo, testo + sizeof testo, v).ptr;
    buffer_.append(testo, fine);
    buffer_ += dopo;
  }
  void Svuota() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
  }

 private:
  std::string buffer_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("uso: genera-punti uniforme|grappoli|identici|siti|retta|reticolo|intero N\n", stderr);
    return 1;
  }
  const std::string_view tipo = argv[1];
  const long long n = std::atoll(argv[2]);
  std::mt19937_64 gen(20261222);
  Uscita out;
  out.Numero(n, '\n');
  const auto coppia = [&](std::int64_t x, std::int64_t y) {
    out.Numero(x, ' ');
    out.Numero(y, '\n');
  };
  std::uniform_int_distribution<std::int64_t> u(0, 99999999);
  if (tipo == "uniforme") {
    for (long long i = 0; i < n; ++i) coppia(u(gen), u(gen));
  } else if (tipo == "grappoli") {
    std::vector<std::pair<double, double>> centri(100);
    for (auto& c : centri) c = {static_cast<double>(u(gen)), static_cast<double>(u(gen))};
    std::normal_distribution<double> scarto(0, 20000);
    std::uniform_int_distribution<std::size_t> quale(0, centri.size() - 1);
    for (long long i = 0; i < n; ++i) {
      const auto& c = centri[quale(gen)];
      coppia(std::llround(c.first + scarto(gen)), std::llround(c.second + scarto(gen)));
    }
  } else if (tipo == "identici") {
    for (long long i = 0; i < n; ++i) coppia(4242, -17);
  } else if (tipo == "siti") {
    std::vector<std::pair<std::int64_t, std::int64_t>> siti(100);
    for (auto& s : siti) s = {u(gen), u(gen)};
    std::uniform_int_distribution<std::size_t> quale(0, siti.size() - 1);
    for (long long i = 0; i < n; ++i) {
      const auto& s = siti[quale(gen)];
      coppia(s.first, s.second);
    }
  } else if (tipo == "retta") {
    for (long long i = 0; i < n; ++i) coppia(5, u(gen));
  } else if (tipo == "reticolo") {
    const auto lato = static_cast<long long>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<long long> ordine(static_cast<std::size_t>(n));
    for (long long i = 0; i < n; ++i) ordine[static_cast<std::size_t>(i)] = i;
    std::shuffle(ordine.begin(), ordine.end(), gen);
    for (const long long i : ordine) coppia(10 * (i % lato), 10 * (i / lato));
  } else if (tipo == "intero") {
    std::uniform_int_distribution<std::int64_t> tutto(-2147483648LL, 2147483647LL);
    for (long long i = 0; i < n; ++i) coppia(tutto(gen), tutto(gen));
  } else {
    std::fputs("genera-punti: tipo sconosciuto\n", stderr);
    return 1;
  }
  return 0;
}
