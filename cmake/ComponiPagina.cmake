# Writes a manual page whole, as it is installed and tested: the source
# SORGENTE with each line `.so FILE` replaced by FILE, a path from the
# sources' root RADICE, and in what a fragment brings in, @NOME@ replaced by
# the page's program NOME as roff writes it. A text that two pages share is
# written once, in a fragment of man/frammenti.
#   cmake -DSORGENTE=... -DPAGINA=... -DRADICE=... -DNOME=... -P ComponiPagina.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${SORGENTE}" testo)
string(REPLACE "-" "\\-" nome_roff "${NOME}")
# A line break before the first line, so that every line starts after one.
set(testo "\n${testo}")
set(frammenti 0)
while(testo MATCHES "\n\\.so ([^\n]*)\n")
  set(frammento "${CMAKE_MATCH_1}")
  math(EXPR frammenti "${frammenti} + 1")
  if(frammenti GREATER 100)
    message(FATAL_ERROR "${SORGENTE}: ${frammento} brings itself in again")
  endif()
  file(READ "${RADICE}/${frammento}" contenuto)
  string(REPLACE "@NOME@" "${nome_roff}" contenuto "${contenuto}")
  string(REPLACE "\n.so ${frammento}\n" "\n${contenuto}" testo "${testo}")
endwhile()
string(SUBSTRING "${testo}" 1 -1 testo)
file(WRITE "${PAGINA}" "${testo}")
