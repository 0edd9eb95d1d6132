#include "processo.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cartella-temporanea.hpp"
#include "testi.hpp"

extern char** environ;

namespace prova {
namespace {

namespace fs = std::filesystem;

void ScriviFile(const fs::path& p, const std::string& contenuto) {
  std::ofstream f(p, std::ios::binary);
  f << contenuto;
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

void ScriviTutto(int fd, const std::string& dati) {
  std::size_t scritti = 0;
  while (scritti < dati.size()) {
    const ssize_t n = ::write(fd, dati.data() + scritti, dati.size() - scritti);
    if (n <= 0) return;  // the program stopped reading: what it read is what it gets
    scritti += static_cast<std::size_t>(n);
  }
}

// A FIFO's writer: opening blocks until the program opens the FIFO to read.
// Once the program has ended, the writer may still wait: to open a FIFO that
// the program never opened, or to write what the program left unread. It is
// let go by a reader of the test's own that takes whatever it writes until it
// is done; a reader that only stayed open would keep it waiting for room.
class Scrittore {
 public:
  Scrittore(fs::path fifo, std::string contenuto)
      : fifo_(std::move(fifo)), filo_([this, c = std::move(contenuto)] {
          const int fd = ::open(fifo_.c_str(), O_WRONLY | O_CLOEXEC);
          if (fd >= 0) {
            ScriviTutto(fd, c);
            ::close(fd);
          }
          finito_.store(true);
        }) {}
  Scrittore(const Scrittore&) = delete;
  Scrittore& operator=(const Scrittore&) = delete;
  ~Scrittore() {
    // Opened without waiting for a writer, then read waiting for its bytes.
    const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) (void)::fcntl(fd, F_SETFL, 0);
    std::array<char, 65536> scarto{};
    // A read finds the end at once while no writer has the FIFO open: before
    // the writer has opened it, as well as after it is done.
    while (!finito_.load()) {
      if (fd < 0 || ::read(fd, scarto.data(), scarto.size()) <= 0) std::this_thread::yield();
    }
    filo_.join();
    if (fd >= 0) ::close(fd);
  }

 private:
  fs::path fifo_;
  std::atomic<bool> finito_{false};
  std::thread filo_;
};

// The environment that the program starts with: the test's own, with the
// seam that cuts a file short loaded where the invocation asks for one.
// Under AddressSanitizer the seam comes before the sanitizer's own library,
// which it would otherwise refuse.
std::vector<std::string> Variabili(const Invocazione& inv) {
  std::vector<std::string> variabili;
  for (char** v = environ; *v != nullptr; ++v) variabili.emplace_back(*v);
  if (!inv.taglio) return variabili;
  const auto aggiungi = [&](const std::string& nome, const std::string& valore, const char* separatore) {
    for (std::string& v : variabili) {
      if (v.starts_with(nome + "=")) {
        v += (v.size() > nome.size() + 1 ? separatore : "") + valore;
        return;
      }
    }
    variabili.push_back(nome + "=" + valore);
  };
  aggiungi("LD_PRELOAD", LIBRERIA_FILE_ACCORCIATO, ":");
  aggiungi("ASAN_OPTIONS", "verify_asan_link_order=0", ":");
  aggiungi("PROVA_ACCORCIA", inv.taglio->file, "");
  aggiungi("PROVA_RESTA", std::to_string(inv.taglio->resta), "");
  aggiungi("PROVA_DOPO", std::to_string(inv.taglio->dopo), "");
  return variabili;
}

}  // namespace

Corsa Avvia(const std::string& programma, const std::string& nome, const Invocazione& inv) {
  const verifica::CartellaTemporanea dir("prova");
  for (const auto& [file, contenuto] : inv.file) ScriviFile(dir.percorso() / file, contenuto);
  for (const auto& cartella : inv.cartelle) fs::create_directories(dir.percorso() / cartella);
  for (const auto& [fifo, contenuto] : inv.fifo) {
    if (::mkfifo((dir.percorso() / fifo).c_str(), 0600) != 0) {
      throw std::system_error(errno, std::generic_category(), "mkfifo");
    }
  }
  const fs::path out = dir.percorso() / ".stdout";
  const fs::path err = dir.percorso() / ".stderr";

  // Everything the child needs is made before the fork: between fork and
  // exec it only opens, duplicates and execs.
  std::vector<std::string> parole{inv.comando.value_or(nome)};
  parole.insert(parole.end(), inv.argomenti.begin(), inv.argomenti.end());
  std::vector<char*> argv;
  for (auto& parola : parole) argv.push_back(parola.data());
  argv.push_back(nullptr);
  std::vector<std::string> variabili = Variabili(inv);
  std::vector<char*> envp;
  for (auto& v : variabili) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string cartella = dir.percorso().string(), uscita = out.string(), errori = err.string();
  int tubo[2] = {-1, -1};
  if (inv.ingresso && ::pipe2(tubo, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  // The test ignores SIGPIPE so that a program that stops reading early does
  // not end the test; the program itself starts with the default action.
  std::signal(SIGPIPE, SIG_IGN);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid == 0) {
    const auto fallisci = [] { ::_exit(127); };
    // Opened close-on-exec, so that only 0, 1 and 2 reach the program; the
    // standard error first, since closing 1 would make it the next free one.
    const int in = inv.ingresso ? tubo[0] : ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in < 0 || ::dup2(in, 0) < 0) fallisci();
    const int fd = ::open(errori.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::dup2(fd, 2) < 0 || ::chdir(cartella.c_str()) != 0) fallisci();
    switch (inv.uscita) {
      case UscitaStandard::Cattura: {
        const int o = ::open(uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (o < 0 || ::dup2(o, 1) < 0) fallisci();
        break;
      }
      case UscitaStandard::DispositivoPieno: {
        const int o = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        if (o < 0 || ::dup2(o, 1) < 0) fallisci();
        break;
      }
      case UscitaStandard::Chiusa:
        ::close(1);
        break;
    }
    if (inv.memoria) {
      const rlimit limite{*inv.memoria, *inv.memoria};
      if (::setrlimit(RLIMIT_AS, &limite) != 0) fallisci();
    }
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &predefinita, nullptr);
    ::execve(programma.c_str(), argv.data(), envp.data());
    fallisci();
  }

  {
    std::vector<std::unique_ptr<Scrittore>> scrittori;
    for (const auto& [fifo, contenuto] : inv.fifo) {
      scrittori.push_back(std::make_unique<Scrittore>(dir.percorso() / fifo, contenuto));
    }
    if (inv.ingresso) {
      ::close(tubo[0]);
      ScriviTutto(tubo[1], *inv.ingresso);
      ::close(tubo[1]);
    }
    int stato = 0;
    rusage uso{};
    while (::wait4(pid, &stato, 0, &uso) < 0) {
      if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    Corsa esito;
    esito.status = WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
    esito.picco_kib = uso.ru_maxrss;
    if (inv.uscita == UscitaStandard::Cattura) esito.out = LeggiFile(out);
    esito.err = LeggiFile(err);
    return esito;
  }
}

void EsegueCome(const std::string& programma, const std::string& nome, const Invocazione& inv, const Atteso& atteso) {
  const Corsa c = Avvia(programma, nome, inv);
  EXPECT_EQ(c.out, atteso.out);
  EXPECT_EQ(c.err, atteso.err);
  EXPECT_EQ(c.status, atteso.status);
}

}  // namespace prova
