// Writes a move file of a given size for the benchmark: tokens of every kind
// the counter meets (valid diagonals, other moves on the board, lowercase and
// off-board squares, trailing marks, short tokens, high bytes) between
// separators of every whitespace kind. The same size and seed always give the
// same bytes, so that runs compare.
//
//   genera_mosse BYTES FILE [SEED]
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Generatore {
 public:
  explicit Generatore(std::uint64_t seme) : gen_(seme) {}

  // Appends one token and one separator run to `out`.
  void Aggiungi(std::string& out) {
    const int tipo = Tra(0, 99);
    if (tipo < 35) {
      Diagonale(out);
    } else if (tipo < 65) {
      Casella(out);
      out += Separatore();
      Casella(out);
    } else if (tipo < 73) {
      out += static_cast<char>(Tra('a', 'h'));
      out += static_cast<char>(Tra('0', '9'));
      out += '-';
      out += static_cast<char>(Tra('@', 'I'));
      out += static_cast<char>(Tra('0', '9'));
    } else if (tipo < 85) {
      Diagonale(out);
      for (int k = Tra(1, 8); k > 0; --k) out += static_cast<char>(Tra('!', '~'));
    } else if (tipo < 93) {
      for (int k = Tra(1, 4); k > 0; --k) out += static_cast<char>(Tra('!', '~'));
    } else {
      for (int k = Tra(5, 7); k > 0; --k) out += static_cast<char>(Tra(0x80, 0xFF));
    }
    const int spazio = Tra(0, 99);
    if (spazio < 60) {
      out += ' ';
    } else if (spazio < 85) {
      out += '\n';
    } else if (spazio < 93) {
      out += "\r\n";
    } else {
      constexpr std::string_view tutti = " \t\n\v\f\r";
      for (int k = Tra(1, 4); k > 0; --k) out += tutti[static_cast<std::size_t>(Tra(0, 5))];
    }
  }

 private:
  // a..b from the top 32 bits of one draw, by multiply and shift: fast, and
  // the slight bias does not matter for benchmark data.
  int Tra(int a, int b) {
    const std::uint64_t ampiezza = static_cast<std::uint64_t>(b - a) + 1;
    return a + static_cast<int>(((gen_() >> 32) * ampiezza) >> 32);
  }

  char Separatore() { return "-x:/"[Tra(0, 3)]; }

  void Casella(std::string& out) {
    out += static_cast<char>(Tra('A', 'H'));
    out += static_cast<char>(Tra('1', '8'));
  }

  // A move of 1 to 7 squares along a diagonal that stays on the board.
  void Diagonale(std::string& out) {
    for (;;) {
      const int c = Tra(1, 8), r = Tra(1, 8), passo = Tra(1, 7);
      const int dc = Tra(0, 1) != 0 ? passo : -passo, dr = Tra(0, 1) != 0 ? passo : -passo;
      if (c + dc < 1 || c + dc > 8 || r + dr < 1 || r + dr > 8) continue;
      out += static_cast<char>('A' + c - 1);
      out += static_cast<char>('0' + r);
      out += Separatore();
      out += static_cast<char>('A' + c + dc - 1);
      out += static_cast<char>('0' + r + dr);
      return;
    }
  }

  std::mt19937_64 gen_;
};

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> args(argv, argv + argc);
  std::uint64_t dimensione = 0;
  std::uint64_t seme = 20240611;
  if (args.size() < 3 || args.size() > 4 ||
      std::from_chars(args[1].data(), args[1].data() + args[1].size(), dimensione).ec != std::errc{} ||
      (args.size() == 4 && std::from_chars(args[3].data(), args[3].data() + args[3].size(), seme).ec != std::errc{})) {
    std::fputs("uso: genera_mosse BYTE FILE [SEME]\n", stderr);
    return 1;
  }
  std::FILE* f = std::fopen(argv[2], "wb");
  if (f == nullptr) {
    std::perror(argv[2]);
    return 2;
  }
  Generatore g(seme);
  std::string blocco;
  std::uint64_t scritti = 0;
  bool ok = true;
  while (ok && scritti < dimensione) {
    blocco.clear();
    while (blocco.size() < (std::size_t{1} << 20)) g.Aggiungi(blocco);
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(blocco.size(), dimensione - scritti));
    ok = std::fwrite(blocco.data(), 1, n, f) == n;
    scritti += n;
  }
  if (std::fclose(f) != 0 || !ok) {
    std::perror(argv[2]);
    return 2;
  }
  return 0;
}
