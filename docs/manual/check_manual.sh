#!/usr/bin/env bash
# check_manual.sh [MANUAL_DIR]
# Checks the player's manual as a browser would meet it offline: every local
# link and picture a page names exists (and every #anchor is an id of its
# page), every picture in pictures/ is shown by some page, the size a page
# gives a picture is the picture's own (a picture made again at another size
# would be drawn distorted), and the pages are UTF-8 HTML without scripts.
# Prints every fault and exits 1 when there is any.
set -euo pipefail
dir=${1:-$(dirname "$0")}
cd "$dir"
faults=0
fault() { echo "check_manual: $*" >&2; faults=$((faults + 1)); }

shopt -s nullglob
pages=(*.html)
pictures=(pictures/*.png)
((${#pages[@]} > 0)) || { echo "check_manual: no pages in $dir" >&2; exit 1; }
[ -f index.html ] || fault "no index.html (the menu entry opens it)"

# The width and height in a PNG's header (big-endian words at bytes 16 and 20).
png_size() { od -An -tu4 --endian=big -j16 -N8 "$1" | awk '{print $1 "x" $2}'; }

used=" "
for page in "${pages[@]}"; do
  iconv -f UTF-8 -t UTF-8 "$page" >/dev/null 2>&1 || fault "$page is not UTF-8"
  grep -qi '<meta charset="utf-8">' "$page" || fault "$page does not say it is UTF-8"
  grep -qi '<script' "$page" && fault "$page holds a script"
  # Every href and src, one a line.
  while IFS= read -r ref; do
    target=${ref%%#*}
    anchor=""
    [[ "$ref" == *#* ]] && anchor=${ref#*#}
    case "$target" in
      http://* | https://* | mailto:*) continue ;;
      /* | file:*) fault "$page: $ref is not relative to the manual"; continue ;;
    esac
    [ -n "$target" ] || target=$page
    if [ ! -f "$target" ]; then
      fault "$page: $ref names a file that is not there"
      continue
    fi
    if [ -n "$anchor" ] && ! grep -q "id=\"$anchor\"" "$target"; then
      fault "$page: $ref names an anchor that $target does not have"
    fi
    case "$target" in pictures/*) used+="$target " ;; esac
  done < <(grep -o -E '(href|src)="[^"]*"' "$page" | sed -E 's/^(href|src)="(.*)"$/\2/')
  # Every picture with its real size and a text for those who cannot see it.
  while IFS= read -r img; do
    src=$(sed -nE 's/.* src="([^"]*)".*/\1/p' <<<"$img")
    width=$(sed -nE 's/.* width="([0-9]+)".*/\1/p' <<<"$img")
    height=$(sed -nE 's/.* height="([0-9]+)".*/\1/p' <<<"$img")
    grep -q ' alt="[^"]' <<<"$img" || fault "$page: $src has no alt text"
    [ -f "$src" ] || continue
    actual=$(png_size "$src")
    [ "${width}x${height}" = "$actual" ] ||
      fault "$page: $src is given as ${width:-?}x${height:-?}, the picture is $actual"
  done < <(grep -o '<img [^>]*>' "$page")
done

for picture in "${pictures[@]}"; do
  [[ "$used" == *" $picture "* ]] || fault "$picture is shown by no page"
done

if ((faults > 0)); then
  echo "check_manual: $faults fault(s)" >&2
  exit 1
fi
echo "check_manual: ${#pages[@]} pages, ${#pictures[@]} pictures, every link and picture in place"
