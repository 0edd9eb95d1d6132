/*
 * Each run gets a temporary directory that holds its input files and the redirected output, and
 * vanishes when `Lancia` returns. `Lancia` fills it, queues the child's descriptor changes,
 * spawns, feeds standard input, waits, and only then reads the output back. `Verifica` compares
 * that result with a table row, and `NomeCaso` turns a row's name into a test name.
 */
#include "processo.hpp"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace prova {
namespace {

namespace fs = std::filesystem;

class CartellaTemporanea {
 public:
  CartellaTemporanea() {
    std::string modello = (fs::temp_directory_path() / "prova-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
    if (::mkdtemp(modello.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    percorso_ = modello;
  }
  // A copy would remove the same directory a second time, perhaps while the other object still
  // uses it.
  CartellaTemporanea(const CartellaTemporanea&) = delete;
  CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;
  ~CartellaTemporanea() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor must not throw.
    fs::remove_all(percorso_, ec);
  }
  [[nodiscard]] const fs::path& percorso() const { return percorso_; }

 private:
  fs::path percorso_;
};

void ScriviFile(const fs::path& p, const std::string& contenuto) {
  std::ofstream f(p, std::ios::binary);
  f << contenuto;
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

std::string LeggiFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The posix_spawn family returns the error number instead of setting errno, so `rc` itself becomes
// the error code.
void Controlla(int rc, const char* cosa) {
  if (rc != 0) throw std::system_error(rc, std::generic_category(), cosa);
}

}  // namespace

Esecuzione Lancia(const std::string& programma, const std::string& nome, const Invocazione& inv) {
  const CartellaTemporanea dir;
  for (const auto& [file, contenuto] : inv.file) ScriviFile(dir.percorso() / file, contenuto);
  for (const auto& cartella : inv.cartelle) fs::create_directories(dir.percorso() / cartella);
  const fs::path out = dir.percorso() / ".stdout";
  const fs::path err = dir.percorso() / ".stderr";

  posix_spawn_file_actions_t azioni;
  Controlla(posix_spawn_file_actions_init(&azioni), "file actions");
  int tubo[2] = {-1, -1};
  if (inv.ingresso) {
    if (::pipe(tubo) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    Controlla(posix_spawn_file_actions_adddup2(&azioni, tubo[0], 0), "dup2");
    // If the child kept this write end, its own standard input would never reach end of file.
    Controlla(posix_spawn_file_actions_addclose(&azioni, tubo[1]), "close");
  } else {
    Controlla(posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0), "open stdin");
  }
  switch (inv.uscita) {
    case UscitaStandard::Cattura:
      Controlla(posix_spawn_file_actions_addopen(&azioni, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                "open stdout");
      break;
    // Opening /dev/full succeeds, but writes to it fail with ENOSPC.
    case UscitaStandard::DispositivoPieno:
      Controlla(posix_spawn_file_actions_addopen(&azioni, 1, "/dev/full", O_WRONLY, 0), "open /dev/full");
      break;
    case UscitaStandard::Chiusa:
      Controlla(posix_spawn_file_actions_addclose(&azioni, 1), "close stdout");
      break;
  }
  Controlla(posix_spawn_file_actions_addopen(&azioni, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
            "open stderr");
  // The actions run before the exec, so a relative `programma` would be looked up from the new
  // directory.
  Controlla(posix_spawn_file_actions_addchdir_np(&azioni, dir.percorso().c_str()), "chdir");

  // The test ignores SIGPIPE so that a program that stops reading early does
  // not end the test; the program itself starts with the default action.
  posix_spawnattr_t attributi;
  Controlla(posix_spawnattr_init(&attributi), "spawn attributes");
  sigset_t predefiniti;
  sigemptyset(&predefiniti);
  sigaddset(&predefiniti, SIGPIPE);
  Controlla(posix_spawnattr_setsigdefault(&attributi, &predefiniti), "sigdefault");
  Controlla(posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSIGDEF), "flags");
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> parole{nome};
  parole.insert(parole.end(), inv.argomenti.begin(), inv.argomenti.end());
  std::vector<char*> argv;
  // The pointers lead into `parole`, which must be complete by now: growing it could move the
  // strings.
  for (auto& parola : parole) argv.push_back(parola.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, programma.c_str(), &azioni, &attributi, argv.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  posix_spawnattr_destroy(&attributi);
  // Both outputs go to files, not pipes, so a child that prints a lot while being fed cannot block
  // against this loop.
  if (inv.ingresso) {
    ::close(tubo[0]);
    const std::string& dati = *inv.ingresso;
    std::size_t scritti = 0;
    while (rc == 0 && scritti < dati.size()) {
      const ssize_t n = ::write(tubo[1], dati.data() + scritti, dati.size() - scritti);
      // With SIGPIPE ignored, a child that has stopped reading shows up here as -1, and the rest
      // of the input is dropped.
      if (n <= 0) break;
      scritti += static_cast<std::size_t>(n);
    }
    ::close(tubo[1]);
  }
  // Checked only now, so that a failed spawn still closes the pipe and frees the attributes.
  Controlla(rc, "posix_spawn");

  int stato = 0;
  while (::waitpid(pid, &stato, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  Esecuzione esito;
  // Exit status 3 gives 3; death by SIGABRT (6) gives 134.
  esito.status = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
  if (inv.uscita == UscitaStandard::Cattura) esito.out = LeggiFile(out);
  esito.err = LeggiFile(err);
  return esito;
}

void Verifica(const std::string& programma, const std::string& nome, const Caso& c) {
  const Esecuzione e = Lancia(programma, nome, c.inv);
  EXPECT_EQ(e.out, c.out);
  EXPECT_EQ(e.err, c.err);
  EXPECT_EQ(e.status, c.status);
}

std::string NomeCaso(const testing::TestParamInfo<Caso>& info) {
  std::string s;
  // The cast keeps negative chars out of isalnum, where they are undefined. "a-b" and "a b" both
  // become "a_b", and googletest rejects duplicate names.
  for (const char ch : info.param.nome) s += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
  return s;
}

}  // namespace prova
