#!/usr/bin/env bash
# Writes the entries of this machine's own apt sources for another release of
# Debian, or for this release's backports: the same archives (a mirror or a
# proxy included), the same keys and components, only the suites renamed.
# Entries of other suites (another vendor's archive, deb-src) are left out.
#
# Usage: debian-sources.sh <release> <output file (.sources)> [backports|source]
#   <release>   bookworm, trixie, ...: each suite of this machine's release
#               (bookworm, bookworm-updates, bookworm-security) is written
#               for it; this release's backports are left out, as a release
#               installs nothing from there by itself.
#   backports   writes only <release>-backports, from the archive that holds
#               this machine's release itself.
#   source      writes the same suites as deb-src entries, for apt-get source.
# Fails when the machine's sources name no suite of its release.
set -euo pipefail
release=$1 output=$2 only=${3:-}
own=$(. /etc/os-release && echo "$VERSION_CODENAME")

files=()
[[ -f /etc/apt/sources.list ]] && files+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f $file ]] && files+=("$file")
done

# Both formats as deb822 stanzas of Types, URIs, Suites, Components and
# Signed-By (one-line entries' options [signed-by=... arch=...] included),
# one stanza per entry, then the suites rewritten.
awk -v own="$own" -v release="$release" -v only="$only" '
  function flush() {
    if (types != "") emit()
    types = uris = suites = components = signed = arches = ""
  }
  # Keeps the entry if it is a binary one and all its suites are the
  # machine release own ones.
  function emit(   n, i, list, kept, suite, rest) {
    if (types !~ /(^| )deb( |$)/) return
    n = split(suites, list, " ")
    kept = ""
    for (i = 1; i <= n; i++) {
      suite = list[i]
      if (suite == own) rest = ""
      else if (index(suite, own "-") == 1) rest = substr(suite, length(own) + 1)
      else return
      if (only == "backports") {
        if (rest == "") kept = kept " " release "-backports"
      } else if (rest != "-backports") {
        kept = kept " " release rest
      }
    }
    if (kept == "") return
    printf "Types: %s\nURIs: %s\nSuites:%s\nComponents: %s\n",
      only == "source" ? "deb-src" : "deb", uris, kept, components
    if (signed != "") printf "Signed-By: %s\n", signed
    if (arches != "") printf "Architectures: %s\n", arches
    printf "\n"
  }
  FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
  /^[[:space:]]*#/ { next }
  deb822 && /^[[:space:]]*$/ { flush(); next }
  deb822 {
    field = tolower($1); sub(/:$/, "", field)
    value = $0; sub(/^[^:]*:[[:space:]]*/, "", value)
    if (field == "types") types = value
    else if (field == "uris") uris = value
    else if (field == "suites") suites = value
    else if (field == "components") components = value
    else if (field == "signed-by") signed = value
    else if (field == "architectures") arches = value
    else if (field == "enabled" && tolower(value) == "no") types = "disabled"
    next
  }
  $1 == "deb" || $1 == "deb-src" {
    flush()
    types = $1
    i = 2
    if ($2 ~ /^\[/) {
      options = ""
      for (; i <= NF; i++) {
        options = options " " $i
        if ($i ~ /\]$/) { i++; break }
      }
      gsub(/[\[\]]/, "", options)
      n = split(options, option, " ")
      for (j = 1; j <= n; j++) {
        split(option[j], pair, "=")
        if (pair[1] == "signed-by") signed = pair[2]
        else if (pair[1] == "arch") { arches = pair[2]; gsub(",", " ", arches) }
      }
    }
    uris = $i
    suites = $(i + 1)
    components = ""
    for (k = i + 2; k <= NF; k++) components = components (components == "" ? "" : " ") $k
    flush()
  }
  END { flush() }
' "${files[@]}" >"$output.part"

if [[ ! -s $output.part ]]; then
  rm -f "$output.part"
  echo "No entry of apt's sources names the suite $own" >&2
  exit 1
fi
mv "$output.part" "$output"
