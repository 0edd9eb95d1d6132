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
  // The directory's name starts with `prefisso`; a directory that cannot be
  // made is a std::system_error that names the template tried.
  explicit CartellaTemporanea(std::string_view prefisso) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    std::string modello = ((ec ? std::filesystem::path("/tmp") : base) / (std::string(prefisso) + "-XXXXXX")).string();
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

 private:
  std::filesystem::path percorso_;
};

}  // namespace verifica
