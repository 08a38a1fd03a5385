#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop reads
# from it: the program, its desktop entry, its icons, its AppStream metadata
# and the scene files' MIME type, all named by the one application id, the
# entry and the metadata passing their validators without an error, a warning
# or a pedantic remark, and the type known to xdg-mime once compiled.
# Usage: check-install.sh <cmake> <build dir> <application id>
set -euo pipefail
cmake=$1 build=$2 id=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
# The default component, by name, so that the list of what is installed goes
# to install_manifest_Unspecified.txt and build/install_manifest.txt stays the
# list of the user's own install.
"$cmake" --install "$build" --prefix "$prefix" --component Unspecified >/dev/null

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Width x height from a PNG's header chunk.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

share=$prefix/share
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml
mime=$share/mime/packages/$id.xml
icons=$share/icons/hicolor
scene_type=application/x-quillmere-scene

[[ -x $prefix/bin/quillmere ]] || fail "bin/quillmere is not installed"
for file in "$desktop" "$metainfo" "$mime" "$icons/scalable/apps/$id.svg"; do
  [[ -f $file ]] || fail "${file#"$prefix"/} is not installed"
done
for size in 48x48 256x256; do
  png=$icons/$size/apps/$id.png
  if [[ ! -f $png ]]; then
    fail "${png#"$prefix"/} is not installed"
  elif [[ $(png_size "$png") != "$size" ]]; then
    fail "${png#"$prefix"/} is $(png_size "$png"), not $size"
  fi
done
[[ $failures -eq 0 ]] || exit 1

# The entry starts the installed program and names the installed icon; the
# metadata launches the entry.
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[[ -x $prefix/bin/$program ]] || fail "the entry's Exec=$program is not an installed program"
grep -qx "Icon=$id" "$desktop" || fail "the entry's icon is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
# The entry opens a scene file it is given, the type the MIME file defines
# and the metadata provides, shown with the program's icon.
grep -q '^Exec=[^ ]* %f$' "$desktop" || fail "the entry's Exec takes no file (%f)"
grep -qx "MimeType=$scene_type;" "$desktop" || fail "the entry's MimeType is not $scene_type;"
grep -q "<mime-type type=\"$scene_type\">" "$mime" || fail "the MIME file does not define $scene_type"
grep -q "<icon name=\"$id\"/>" "$mime" || fail "the MIME file's icon is not $id"
grep -q "<mediatype>$scene_type</mediatype>" "$metainfo" ||
  fail "the metadata does not provide $scene_type"

# Both validators print nothing but their verdict when all is well.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
[[ -z $report ]] || fail "desktop-file-validate: $report"
# Pedantic too, with nothing but these remarks: the capital letter in the id
# stays, as it is the id's; AppStream 0.16 (Debian 12) does not know the
# developer element yet, which 1.0 (Debian 13) asks for; 1.0 misses a
# homepage, which the project does not have (the only remark that fails 1.0's
# validation, told to lintian in the package: data/lintian-overrides).
report=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) ||
  grep -q "^W: $id:~: url-homepage-missing$" <<<"$report" || fail "appstreamcli validate failed"
grep '^[EWIP]:' <<<"$report" |
  grep -vx -e "P: $id:[0-9]*: cid-contains-uppercase-letter $id" \
    -e "I: $id:[0-9]*: unknown-tag developer" -e "W: $id:~: url-homepage-missing" |
  grep -q . && fail "appstreamcli validate: $report"

# The type as a system without a desktop session sees it once the triggers of
# shared-mime-info and desktop-file-utils have compiled the prefix's files,
# beside the system's own types (application/json, its parent): xdg-mime,
# through File::MimeInfo, with nothing of this machine's user in the way.
# update-mime-database says nothing unless a file is no XML or a rule is
# wrong.
export XDG_DATA_DIRS=$share:/usr/share XDG_DATA_HOME=$prefix/user/data
export XDG_CONFIG_HOME=$prefix/user/config XDG_CONFIG_DIRS=$prefix/user/config-dirs
report=$(update-mime-database "$share/mime" 2>&1) || fail "update-mime-database failed"
[[ -z $report ]] || fail "update-mime-database: $report"
update-desktop-database "$share/applications" || fail "update-desktop-database failed"
# A scene file is known by its name, whatever it holds, and by its text where
# its name says nothing; a name that says something else is believed, and
# another program's JSON is no scene file.
scenes=$prefix/scenes
mkdir -p "$scenes"
sample=$(dirname "$0")/scene.quillmere
cp "$sample" "$scenes/patch.quillmere"
cp "$sample" "$scenes/patch"
cp "$sample" "$scenes/patch.json"
sed 's/"quillmere-scene"/"another-program"/' "$sample" >"$scenes/other"
cp "$scenes/other" "$scenes/other.quillmere"
while read -r name expected; do
  seen=$(xdg-mime query filetype "$scenes/$name" 2>&1) || fail "xdg-mime query filetype $name failed"
  if [[ $expected == !* ]]; then
    [[ $seen != "${expected#!}" ]] || fail "xdg-mime query filetype $name: $seen, expected another type"
  else
    [[ $seen == "$expected" ]] || fail "xdg-mime query filetype $name: $seen, expected $expected"
  fi
done <<CASES
patch.quillmere $scene_type
patch $scene_type
patch.json application/json
other.quillmere $scene_type
other !$scene_type
CASES
seen=$(xdg-mime query default "$scene_type" 2>&1) || fail "xdg-mime query default failed"
[[ $seen == "$id.desktop" ]] || fail "xdg-mime query default $scene_type: '$seen', expected $id.desktop"
[[ $failures -eq 0 ]]
