// The transcripts of the examples that the README and the manual pages show:
// a command after its prompt "$ ", then what it prints, as a user sees it in
// a terminal. One runner for every place that shows them.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "processo.hpp"

namespace prova {

// The transcript of the commands that `esempio` shows, as `esegui` runs them
// now: each command after its prompt, then what it prints; after an output
// that does not end a line the next prompt follows on the same line, and a
// last one closes the example. Equal to `esempio` when the example is true.
std::string Trascrizione(const std::string& esempio, const std::function<std::string(const std::string&)>& esegui);

// The examples of a Markdown text: the body of each fenced block that starts
// with a prompt.
std::vector<std::string> EsempiMarkdown(const std::string& testo);

// A command's words, as the shell splits a command without quotes.
std::vector<std::string> Parole(const std::string& comando);

// The programs that the examples run, each by its name: the path of its
// build.
using Programmi = std::map<std::string, std::string>;

// What one command of an example does when run as the examples show it, in
// the folder that holds `sorgenti`/examples: cat reads its files here, any
// other command is the program of that name. None when the command is
// empty or names no program.
std::optional<Corsa> EseguiComando(const std::string& comando, const std::filesystem::path& sorgenti,
                                   const Programmi& programmi);

}  // namespace prova
