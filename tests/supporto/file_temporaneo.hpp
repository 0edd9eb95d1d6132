// A file with given contents that lives as long as the object.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace prova {

class FileTemporaneo {
 public:
  explicit FileTemporaneo(const std::string& contenuto) {
    std::string modello = (std::filesystem::temp_directory_path() / "dati-XXXXXX").string();
    const int fd = ::mkstemp(modello.data());
    if (fd < 0) throw std::runtime_error("mkstemp");
    ::close(fd);
    nome_ = modello;
    std::ofstream(nome_, std::ios::binary) << contenuto;
  }
  FileTemporaneo(const FileTemporaneo&) = delete;
  FileTemporaneo& operator=(const FileTemporaneo&) = delete;
  ~FileTemporaneo() { std::filesystem::remove(nome_); }
  [[nodiscard]] const std::string& nome() const { return nome_; }
  // Makes the file grow: `altro` after what it holds.
  void Aggiungi(const std::string& altro) const { std::ofstream(nome_, std::ios::binary | std::ios::app) << altro; }

 private:
  std::string nome_;
};

}  // namespace prova
