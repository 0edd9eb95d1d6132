#include "esecuzione.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "esiti.hpp"

namespace verifica {
namespace {

// A file descriptor, closed when it goes out of scope or when its stream ends.
class Descrittore {
 public:
  explicit Descrittore(int fd = -1) : fd_(fd) {}
  Descrittore(Descrittore&& altro) noexcept : fd_(std::exchange(altro.fd_, -1)) {}
  Descrittore(const Descrittore&) = delete;
  Descrittore& operator=(const Descrittore&) = delete;
  Descrittore& operator=(Descrittore&&) = delete;
  ~Descrittore() { Chiudi(); }

  [[nodiscard]] int fd() const { return fd_; }
  void Chiudi() {
    if (fd_ >= 0) (void)::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct Tubo {
  Descrittore lettura;
  Descrittore scrittura;
};

// Both ends close on exec: the program gets only the copies made for it as
// its standard output and error, so that its end of the pipe is the only one
// left open while it runs. Only the checker's end is non-blocking: the
// program writes as it would to a terminal or a file, waiting when the pipe
// is full.
Tubo ApriTubo(const std::string& programma) {
  std::array<int, 2> fd{-1, -1};
  if (::pipe2(fd.data(), O_CLOEXEC) != 0) throw Impossibile("Impossibile eseguire " + programma);
  Tubo tubo{Descrittore(fd[0]), Descrittore(fd[1])};
  if (::fcntl(tubo.lettura.fd(), F_SETFL, O_NONBLOCK) != 0) throw Impossibile("Impossibile eseguire " + programma);
  return tubo;
}

// The started program: killed and reaped if it is still there when this goes
// out of scope, so that no path through the checker, an exception's
// included, leaves a process running or a zombie behind.
class Figlio {
 public:
  explicit Figlio(pid_t pid) : pid_(pid) {}
  Figlio(const Figlio&) = delete;
  Figlio& operator=(const Figlio&) = delete;
  ~Figlio() {
    if (!stato_) Uccidi();
  }

  // Waits for the program's end; at once when it is known to have ended.
  int Raccogli() {
    int stato = 0;
    while (::waitpid(pid_, &stato, 0) < 0 && errno == EINTR) {
    }
    stato_ = stato;
    return stato;
  }
  int Uccidi() {
    (void)::kill(pid_, SIGKILL);
    return Raccogli();
  }
  [[nodiscard]] bool Raccolto() const { return stato_.has_value(); }

 private:
  pid_t pid_;
  std::optional<int> stato_;
};

// One output stream of the program, read as it comes.
struct Flusso {
  Descrittore fd;
  std::string& dati;
  std::uint64_t& totale;

  // One read of what the pipe holds, so that a program that writes without
  // pause cannot keep the checker from its limit; false when nothing came.
  // The stream is closed at its end, and on any error, since nothing more
  // could be read from it.
  bool Leggi() {
    std::array<char, 16384> blocco{};
    ssize_t n = 0;
    do {
      n = ::read(fd.fd(), blocco.data(), blocco.size());
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
      const auto letti = static_cast<std::size_t>(n);
      totale += letti;
      if (dati.size() < CATTURA) dati.append(blocco.data(), std::min(letti, CATTURA - dati.size()));
      return true;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) fd.Chiudi();
    return false;
  }

  // What is left in the pipe once the program is gone: a pipe holds 64 KiB
  // unless its writer grew it, and at most 1 MiB.
  void Svuota() {
    for (std::uint64_t inizio = totale; fd.fd() >= 0 && totale - inizio <= (std::uint64_t{1} << 20) && Leggi();) {
    }
  }
};

// The child's standard streams, its working directory and its signals.
class Avvio {
 public:
  Avvio(const Tubo& out, const Tubo& err, const std::filesystem::path& cartella, const std::string& programma) {
    if (posix_spawn_file_actions_init(&azioni_) != 0) throw Impossibile("Impossibile eseguire " + programma);
    if (posix_spawnattr_init(&attributi_) != 0) {
      posix_spawn_file_actions_destroy(&azioni_);
      throw Impossibile("Impossibile eseguire " + programma);
    }
    // The program starts with every signal at its default action, whatever
    // the checker inherited: a program that should die of SIGPIPE does.
    sigset_t tutti;
    sigfillset(&tutti);
    sigset_t nessuno;
    sigemptyset(&nessuno);
    const bool pronto = posix_spawn_file_actions_addopen(&azioni_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                        posix_spawn_file_actions_adddup2(&azioni_, out.scrittura.fd(), 1) == 0 &&
                        posix_spawn_file_actions_adddup2(&azioni_, err.scrittura.fd(), 2) == 0 &&
                        posix_spawn_file_actions_addchdir_np(&azioni_, cartella.c_str()) == 0 &&
                        posix_spawnattr_setsigdefault(&attributi_, &tutti) == 0 &&
                        posix_spawnattr_setsigmask(&attributi_, &nessuno) == 0 &&
                        posix_spawnattr_setflags(&attributi_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    if (!pronto) {
      Libera();
      throw Impossibile("Impossibile eseguire " + programma);
    }
  }
  Avvio(const Avvio&) = delete;
  Avvio& operator=(const Avvio&) = delete;
  ~Avvio() { Libera(); }

  [[nodiscard]] const posix_spawn_file_actions_t* azioni() const { return &azioni_; }
  [[nodiscard]] const posix_spawnattr_t* attributi() const { return &attributi_; }

 private:
  void Libera() {
    posix_spawn_file_actions_destroy(&azioni_);
    posix_spawnattr_destroy(&attributi_);
  }

  posix_spawn_file_actions_t azioni_{};
  posix_spawnattr_t attributi_{};
};

// A descriptor that becomes readable when the process ends. Through the
// system call itself: the C library's wrapper is missing from some of its
// versions, and its header lacks C linkage in others.
int ApriFine(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

void Esito(int stato, Esecuzione& esecuzione) {
  if (WIFSIGNALED(stato)) {
    esecuzione.fine = Fine::Segnale;
    esecuzione.codice = WTERMSIG(stato);
  } else {
    esecuzione.fine = Fine::Uscito;
    esecuzione.codice = WEXITSTATUS(stato);
  }
}

}  // namespace

Esecuzione Lancia(const std::string& programma, const std::vector<std::string>& argomenti,
                  const std::filesystem::path& cartella, std::chrono::milliseconds limite) {
  using Orologio = std::chrono::steady_clock;
  Tubo out = ApriTubo(programma);
  Tubo err = ApriTubo(programma);

  std::vector<std::string> parole{programma};
  parole.insert(parole.end(), argomenti.begin(), argomenti.end());
  std::vector<char*> argv;
  argv.reserve(parole.size() + 1);
  std::ranges::transform(parole, std::back_inserter(argv), [](std::string& parola) { return parola.data(); });
  argv.push_back(nullptr);

  pid_t pid = 0;
  {
    const Avvio avvio(out, err, cartella, programma);
    if (posix_spawn(&pid, programma.c_str(), avvio.azioni(), avvio.attributi(), argv.data(), environ) != 0) {
      throw Impossibile("Impossibile avviare il programma " + programma);
    }
  }
  Figlio figlio(pid);
  const auto scadenza = Orologio::now() + limite;
  out.scrittura.Chiudi();
  err.scrittura.Chiudi();

  // The pidfd becomes readable when the program ends, so that one poll waits
  // for the end, for output and for the limit at once, with no signal handler.
  const Descrittore fine(ApriFine(pid));
  if (fine.fd() < 0) throw Impossibile("Impossibile seguire il programma " + programma);

  Esecuzione esecuzione;
  std::array<Flusso, 2> flussi{Flusso{std::move(out.lettura), esecuzione.out, esecuzione.byteOut},
                               Flusso{std::move(err.lettura), esecuzione.err, esecuzione.byteErr}};
  // Until the program has ended and both streams are closed: a process it
  // started may keep them open after it ends, and then the limit stops that.
  while (!figlio.Raccolto() || flussi[0].fd.fd() >= 0 || flussi[1].fd.fd() >= 0) {
    const auto resto = std::chrono::ceil<std::chrono::milliseconds>(scadenza - Orologio::now());
    if (resto.count() <= 0) break;
    std::array<pollfd, 3> attese{pollfd{flussi[0].fd.fd(), POLLIN, 0}, pollfd{flussi[1].fd.fd(), POLLIN, 0},
                                 pollfd{figlio.Raccolto() ? -1 : fine.fd(), POLLIN, 0}};
    if (::poll(attese.data(), attese.size(), static_cast<int>(resto.count())) < 0) {
      if (errno == EINTR) continue;
      throw Impossibile("Impossibile seguire il programma " + programma);
    }
    for (std::size_t i = 0; i < flussi.size(); ++i) {
      if (attese[i].revents != 0) flussi[i].Leggi();
    }
    if (attese[2].revents != 0) Esito(figlio.Raccogli(), esecuzione);
  }
  if (!figlio.Raccolto()) {
    (void)figlio.Uccidi();
    esecuzione.fine = Fine::TempoScaduto;
    esecuzione.codice = 0;
  }
  // What the program wrote just before its end or the limit.
  for (Flusso& flusso : flussi) flusso.Svuota();
  return esecuzione;
}

}  // namespace verifica
