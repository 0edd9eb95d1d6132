# The Debian binary package of the installed files: `cpack -G DEB` in the
# release build, or `cmake --workflow --preset pacchetto`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sviluppatori di orvelo-trabelle-mirtalo")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# .invalid is a domain that can never be registered: the project has no
# public address, and a made-up one could belong to someone.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
  "Sviluppatori di orvelo-trabelle-mirtalo <sviluppatori@orvelo-trabelle-mirtalo.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs need, as dpkg-shlibdeps finds them in the binaries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "percorso fra punti, coppie di quadrati, mosse diagonali")
set(CPACK_PACKAGE_DESCRIPTION [=[
Cinque piccoli programmi da console, ciascuno con la sua pagina di manuale
in italiano. Ognuno legge i file nominati sulla linea di
comando, calcola un risultato e lo stampa.
 - orvelo-sol: la lunghezza del percorso del vicino più vicino attraverso
   un file di punti a coordinate intere;
 - orvelo-disegna: lo stesso percorso disegnato in SVG, con la riga di
   orvelo-sol come didascalia;
 - trabelle-sol: ogni coppia di un valore di una lista e del suo quadrato
   in un'altra;
 - mirtalo-sol: quante mosse di un file sono mosse diagonali valide da 1 a
   7 caselle su una scacchiera;
 - mirtalo: la versione d'esercizio di mirtalo-sol, che riporta sempre 0.
Gli esempi delle pagine sono nella cartella
/usr/share/doc/orvelo-trabelle-mirtalo/examples.
]=])
include(CPack)
