// Without libFuzzer: runs the fuzz target once on every file of the corpus
// directories (or files) named on the command line, so that the corpora
// replay as ordinary tests. A target that disagrees aborts, which fails the
// test; a corpus with no input fails it too, since it would prove nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione);

int main(int argc, char* argv[]) {
  namespace fs = std::filesystem;
  std::vector<fs::path> file;
  for (int i = 1; i < argc; ++i) {
    const fs::path p(argv[i]);
    if (fs::is_directory(p)) {
      for (const auto& voce : fs::directory_iterator(p)) {
        if (voce.is_regular_file()) file.push_back(voce.path());
      }
    } else {
      file.push_back(p);
    }
  }
  std::sort(file.begin(), file.end());
  for (const fs::path& p : file) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "non si apre: %s\n", p.c_str());
      return 1;
    }
    const std::vector<char> dati{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dati.data()), dati.size());
  }
  std::printf("%zu ingressi rigiocati\n", file.size());
  return file.empty() ? 1 : 0;
}
