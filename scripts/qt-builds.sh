# shellcheck shell=bash
# The cached builds of Qt for another platform (scripts/qt-for-windows.sh,
# scripts/qt-for-web.sh), sourced by them and by prune-cache.sh. Each is a
# folder <version>-<key> of the cache's folder for that platform, built in
# <version>-<key>.build while <version>-<key>.lock is held.

# remove_other_builds <folder> <kept build> <what>: removes the builds of
# other keys, which this checkout no longer asks for, and the part-built
# folders failed builds left (about 1 GB for Windows), the kept one's among
# them. With no kept build (none known) only the part-built ones go. One
# whose lock is held, being built, is left.
remove_other_builds() {
  local folder=$1 kept=$2 what=$3 entry doomed told
  for entry in "$folder"/*; do
    entry=${entry%.lock}
    entry=${entry%.build}
    if [[ -n $kept && $entry != "$kept" && (-e $entry || -e $entry.lock) ]]; then
      doomed=("$entry" "$entry.build" "$entry.lock")
      told="Removed the $what of another key, ${entry##*/}"
      [[ -e $entry || -e $entry.build ]] || told=
    elif [[ -e $entry.build ]]; then
      doomed=("$entry.build")
      # Its lock too, unless a whole build or the kept one goes by it.
      [[ -e $entry || $entry == "$kept" ]] || doomed+=("$entry.lock")
      told="Removed the part-built $what ${entry##*/}.build"
    else
      continue
    fi
    (
      flock -n 8 || exit 0
      rm -rf "${doomed[@]}"
      [[ -z $told ]] || echo "$told"
    ) 8>>"$entry.lock"
  done
}
