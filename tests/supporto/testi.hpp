// Small helpers that many tests share: repeated text, a text with a name
// replaced, a whole file's bytes,
// a row's name as a test's name, and the thread counts that parallel code is
// run at.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace prova {

// The thread counts that every parallel routine is tested at: its results
// never depend on them.
inline constexpr unsigned FILI[] = {1, 2, 3, 4, 8, 16};

// `testo` `volte` times over.
inline std::string Ripeti(const std::string& testo, std::size_t volte) {
  std::string s;
  s.reserve(testo.size() * volte);
  for (std::size_t i = 0; i < volte; ++i) s += testo;
  return s;
}

// `testo` with every `da` in it replaced by `a`.
inline std::string Sostituisci(std::string testo, const std::string& da, const std::string& a) {
  for (std::size_t p = 0; (p = testo.find(da, p)) != std::string::npos; p += a.size()) testo.replace(p, da.size(), a);
  return testo;
}

// The bytes of the file at `percorso`; none when it cannot be read.
inline std::string LeggiFile(const std::filesystem::path& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A row's name as GoogleTest accepts it for a test: letters and digits, every
// other byte an underscore.
inline std::string NomeDiTest(std::string nome) {
  std::ranges::replace_if(
      nome, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
  return nome;
}

}  // namespace prova
