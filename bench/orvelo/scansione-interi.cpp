// The yardstick for reading a point file: a bare scan that reads the file in
// 1 MiB blocks and adds up every decimal integer in it, with no checks.
#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
  if (argc != 2) return 1;
  std::FILE* f = std::fopen(argv[1], "rb");
  if (f == nullptr) return 2;
  std::vector<char> buffer(1 << 20);
  std::int64_t somma = 0, valore = 0;
  bool negativo = false, dentro = false;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c >= '0' && c <= '9') {
        valore = valore * 10 + (c - '0');
        dentro = true;
      } else {
        if (dentro) somma += negativo ? -valore : valore;
        negativo = c == '-';
        valore = 0;
        dentro = false;
      }
    }
  }
  if (dentro) somma += negativo ? -valore : valore;
  std::fclose(f);
  std::printf("%lld\n", static_cast<long long>(somma));
  return 0;
}
