# Timing helpers shared by the benchmark scripts: every figure of the table
# is taken through these. They expect $radice, the sources' root, and, once a
# figure is taken, $dati, the directory of the run's data, to exist.

# The bench preset's build, where the benchmarks' programs are built and
# their data kept.
costruzione="$radice/build/bench"

# Runs a command once with its standard output into $1, a file made afresh
# (or /dev/null); sets secondi (wall clock) and mib (peak resident memory).
misura() {
  local uscita="$1"
  shift
  [[ $uscita == /dev/null ]] || rm -f "$uscita"
  local inizio="$EPOCHREALTIME"
  /usr/bin/time -f %M -o "$dati/.rss" "$@" >"$uscita"
  local fine="$EPOCHREALTIME"
  secondi=$(awk -v a="$inizio" -v b="$fine" 'BEGIN { printf "%.3f", b - a }')
  mib=$(awk '{ printf "%.1f", $1 / 1024 }' "$dati/.rss")
}

# The fastest of $1 runs of the rest, as misura sets them.
migliore() {
  local volte="$1" tempo="" memoria=""
  shift
  for ((k = 0; k < volte; ++k)); do
    misura "$@"
    if [[ -z $tempo ]] || awk -v a="$secondi" -v b="$tempo" 'BEGIN { exit !(a < b) }'; then
      tempo="$secondi"
      memoria="$mib"
    fi
  done
  secondi="$tempo"
  mib="$memoria"
}

# The fastest of three runs.
misura_programma() { migliore 3 "$@"; }

# The program's time over the yardstick's: N.NNx, or 1/N when N times faster.
rapporto() { awk -v a="$1" -v b="$2" 'BEGIN { if (a * 10 >= b) printf "%.2fx", a / b; else printf "1/%.0f", b / a }'; }

# Builds the targets named with the bench preset, under build/bench, after
# installing what the machine lacks for it (/usr/bin/time, sqlite3).
costruisci() {
  "$radice/tools/dipendenze" bench
  (cd "$radice" && cmake --preset bench >/dev/null && cmake --build --preset bench -j "$(nproc)" --target "$@" >/dev/null)
}
