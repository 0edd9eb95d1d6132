// A directory made afresh under the system's temporary directory (TMPDIR,
// or /tmp when that names nothing usable), removed with everything in it
// when the object goes. The checker keeps its scratch files in one; the
// tests share it for their working directories.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace verifica {

class CartellaTemporanea {
 public:
  // The directory is made from Modello(prefisso); one that cannot be made
  // is a std::system_error.
  explicit CartellaTemporanea(std::string_view prefisso) {
    std::string modello = Modello(prefisso);
    if (::mkdtemp(modello.data()) == nullptr) throw std::system_error(errno, std::generic_category(), modello);
    percorso_ = modello;
  }
  CartellaTemporanea(const CartellaTemporanea&) = delete;
  CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
  ~CartellaTemporanea() {
    std::error_code ec;
    std::filesystem::remove_all(percorso_, ec);
  }
  [[nodiscard]] const std::filesystem::path& percorso() const { return percorso_; }

  // The template of the directory's name, as mkdtemp takes it: `prefisso`
  // and six characters that it fills in.
  static std::string Modello(std::string_view prefisso) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    return ((ec ? std::filesystem::path("/tmp") : base) / (std::string(prefisso) + "-XXXXXX")).string();
  }

 private:
  std::filesystem::path percorso_;
};

}  // namespace verifica
