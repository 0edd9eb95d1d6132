// Writes the two list files of one benchmark input, one value per line:
//   trabelle-genera tipo n basi quadrati
// The generator is seeded from a fixed number per kind and the size, and maps its raw
// draws to ranges by hand, so every run on every machine writes the same files.
//   casuale  bases uniform in [-40000, 40000]; in the second list 40% squares
//            of roots uniform in [0, 40000], the rest any 32-bit value:
//            about n * n / 100000 pairs
//   uni      n copies of 1 in each list: n * n pairs of "(1,1) "
//   grandi   bases among the 101 roots from 46240 to 46340 with either sign,
//            the second list among their squares: about n * n / 101 pairs of
//            about 20 bytes each
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

class File {
 public:
  explicit File(const char* nome) : f_(std::fopen(nome, "wb")) {
    if (f_ == nullptr) {
      std::perror(nome);
      std::exit(2);
    }
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() {
    Svuota();
    if (std::fclose(f_) != 0) std::abort();
  }
  void Valore(std::int64_t v) {
    if (buffer_.size() + 24 > CAPACITA) Svuota();
    char testo[24];
    char* p = std::to_chars(testo, testo + 23, v).ptr;
    *p++ = '\n';
    buffer_.append(testo, p);
  }

 private:
  static constexpr std::size_t CAPACITA = std::size_t{1} << 20;
  void Svuota() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), f_) != buffer_.size()) std::abort();
    buffer_.clear();
  }
  std::FILE* f_;
  std::string buffer_;
};

// A draw in [lo, hi]; the modulo bias is far below what a benchmark notices.
std::int64_t Tra(std::mt19937_64& gen, std::int64_t lo, std::int64_t hi) {
  return lo + static_cast<std::int64_t>(gen() % static_cast<std::uint64_t>(hi - lo + 1));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) {
    std::fputs("uso: trabelle-genera casuale|uni|grandi n basi quadrati\n", stderr);
    return 1;
  }
  const std::string_view tipo = argv[1];
  const long n = std::strtol(argv[2], nullptr, 10);
  const std::uint64_t seme = tipo == "casuale" ? 11 : tipo == "uni" ? 12 : 13;
  std::mt19937_64 gen(seme * 1000003 + static_cast<std::uint64_t>(n));
  File basi(argv[3]);
  File quadrati(argv[4]);
  if (tipo == "casuale") {
    for (long i = 0; i < n; ++i) basi.Valore(Tra(gen, -40000, 40000));
    for (long i = 0; i < n; ++i) {
      if (Tra(gen, 0, 9) < 4) {
        const std::int64_t r = Tra(gen, 0, 40000);
        quadrati.Valore(r * r);
      } else {
        quadrati.Valore(Tra(gen, INT32_MIN, INT32_MAX));
      }
    }
  } else if (tipo == "uni") {
    for (long i = 0; i < n; ++i) basi.Valore(1);
    for (long i = 0; i < n; ++i) quadrati.Valore(1);
  } else if (tipo == "grandi") {
    for (long i = 0; i < n; ++i) basi.Valore(Tra(gen, 46240, 46340) * (Tra(gen, 0, 1) != 0 ? 1 : -1));
    for (long i = 0; i < n; ++i) {
      const std::int64_t r = Tra(gen, 46240, 46340);
      quadrati.Valore(r * r);
    }
  } else {
    std::fputs("tipo sconosciuto\n", stderr);
    return 1;
  }
}
