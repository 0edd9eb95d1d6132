#include "giudizio.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <system_error>

#include "cornice.hpp"

namespace verifica {

using namespace mirtalo;

std::optional<std::int64_t> ConteggioRiportato(std::string_view out) {
  // The count is the run of digits at the end, with its sign; the whole text
  // must then be what the frame prints for it, which refuses a leading zero
  // or a plus sign as surely as any other difference.
  std::size_t inizio = out.size();
  while (inizio > 0 && out[inizio - 1] >= '0' && out[inizio - 1] <= '9') --inizio;
  if (inizio > 0 && out[inizio - 1] == '-') --inizio;
  std::int64_t conteggio = 0;
  const char* const fine = out.data() + out.size();
  const auto [fermo, errore] = std::from_chars(out.data() + inizio, fine, conteggio);
  if (errore != std::errc() || fermo != fine) return std::nullopt;
  if (Resoconto(conteggio) != out) return std::nullopt;
  return conteggio;
}

std::string Leggibile(std::string_view testo, std::uint64_t totale) {
  constexpr std::string_view CIFRE = "0123456789ABCDEF";
  // The bytes with an escape of their own, and the letter of each.
  constexpr std::string_view SPECIALI = "\n\t\r\v\f\"\\";
  constexpr std::string_view LETTERE = "ntrvf\"\\";
  const std::string_view mostrato = testo.substr(0, MOSTRATI);
  std::string s = "\"";
  for (const char c : mostrato) {
    const auto b = static_cast<unsigned char>(c);
    if (const std::size_t k = SPECIALI.find(c); k != std::string_view::npos) {
      s += '\\';
      s += LETTERE[k];
    } else if (b >= 0x20 && b < 0x7F) {
      s += c;
    } else {
      s += "\\x";
      s += CIFRE[b >> 4U];
      s += CIFRE[b & 0xFU];
    }
  }
  s += '"';
  if (totale > mostrato.size()) {
    s += " (i primi " + std::to_string(mostrato.size()) + " di " + std::to_string(totale) + " byte)";
  }
  return s;
}

std::string Leggibile(std::string_view testo) { return Leggibile(testo, testo.size()); }

namespace {

// The signal's usual name, SIGSEGV or SIGABRT, or its number.
std::string NomeSegnale(int segnale) {
  const char* nome = sigabbrev_np(segnale);
  return nome != nullptr ? "SIG" + std::string(nome) : std::to_string(segnale);
}

std::string Stampe(const Esecuzione& e) {
  if (e.byteOut == 0 && e.byteErr == 0) return "; non ha stampato nulla";
  std::string s;
  if (e.byteOut > 0) s += "; uscita standard: " + Leggibile(e.out, e.byteOut);
  if (e.byteErr > 0) s += "; errore standard: " + Leggibile(e.err, e.byteErr);
  return s;
}

}  // namespace

std::optional<std::string> Difetto(const Esecuzione& e, std::chrono::milliseconds limite) {
  switch (e.fine) {
    case Fine::TempoScaduto:
      return "tempo scaduto: fermato dopo " + std::to_string(limite.count()) + " ms" + Stampe(e);
    case Fine::Segnale:
      return "si è interrotto per il segnale " + NomeSegnale(e.codice) + Stampe(e);
    case Fine::Uscito:
      break;
  }
  if (e.codice != 0) return "è uscito con lo stato " + std::to_string(e.codice) + Stampe(e);
  // Output past what was kept is never the report, whatever was kept.
  if (e.byteOut == 0 && e.byteErr == 0) return "non ha stampato nulla";
  if (e.byteOut != e.out.size() || !ConteggioRiportato(e.out)) return "non ha stampato il resoconto" + Stampe(e);
  if (e.byteErr > 0) return "ha scritto sull'errore standard: " + Leggibile(e.err, e.byteErr);
  return std::nullopt;
}

Giudizio Giudica(std::int64_t atteso, const Esecuzione& e, std::chrono::milliseconds limite) {
  if (std::optional<std::string> difetto = Difetto(e, limite)) return {false, std::move(*difetto)};
  const std::int64_t ottenuto = *ConteggioRiportato(e.out);
  if (ottenuto != atteso) return {false, "atteso " + std::to_string(atteso) + ", ottenuto " + std::to_string(ottenuto)};
  return {true, "superato"};
}

std::string Riga(const Caso& caso, const Giudizio& giudizio) {
  std::string riga = caso.nome + " (" + caso.descrizione + "): " + giudizio.testo;
  if (!giudizio.superato) riga += "; file: " + Leggibile(caso.contenuto);
  return riga + "\n";
}

std::string Riepilogo(std::size_t superati, std::size_t casi) {
  // One case is singular in Italian: "1 caso su 12 superato".
  const bool uno = superati == 1;
  return std::to_string(superati) + (uno ? " caso su " : " casi su ") + std::to_string(casi) +
         (uno ? " superato\n" : " superati\n");
}

}  // namespace verifica
