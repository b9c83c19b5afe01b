#!/usr/bin/env bash
# ostrelay-cli mark side by side with GraphicsMagick on the same photos and the same marks, in
# one run: seconds per picture and the ratio of the two speeds, one picture at a time and on
# every core, and the peak memory of each. The machine may be shared and noisy: read the ratios,
# which are measured moments apart, rather than the absolute times.
#
# Usage: bench/gm_compare.sh [BUILD_DIR=build] [PICTURES=8] [MEGAPIXELS=12]
#   (GM_COMPARE_KEEP=1 keeps the temporary folder, pictures and settings files, for profiling)
#   BUILD_DIR   a build tree holding bin/ostrelay-cli (as given, or relative to the source tree)
#   PICTURES    how many pictures to mark
#   MEGAPIXELS  their size, 4:3 (12 gives 4000x3000)
#
# Needs GraphicsMagick (`apt-get install graphicsmagick`; without it the script says so and
# exits 0), GNU time for the memory figures (`apt-get install time`) and fonts-liberation2.
#
# The pictures are made fresh in a temporary folder, the same for the same arguments: vertical
# gradients with a few shapes and fine colour grain, saved as JPEG quality 90 so that decoding
# costs what it does for a photo. The marks, for both programs:
#   - a 36 pt (48 px) top bar outside the picture, dark red, white text centred;
#   - a 48 pt (64 px) white text logo at the bottom right, 20 px in from both edges;
#   - a 280x200 picture watermark in the centre at 50 % (ostrelay: strength 128 of 255).
# Both write JPEG quality 50 with 2:1 chroma subsampling both ways (4:2:0). The same quality
# number does not give the same tables: the output sizes are printed too.
#
# GraphicsMagick does all three marks in one `gm convert` per picture: the watermark is made
# half transparent once, up front, and drawn with `-draw image Over`; the bar is the picture
# extended upwards on a bar-coloured background (the bar's height is read from ostrelay's own
# output, so both pictures come out the same size). GM runs with OMP_NUM_THREADS=1, one thread
# per process, so that "one at a time" means one core and xargs -P does not oversubscribe.
#
# Runs, in this order:
#   (a) ostrelay-cli mark --jobs 1 on the folder
#   (b) gm, one process per picture, one after another
#   (c) ostrelay-cli mark with its default number of jobs
#   (d) gm, one process per picture, $(nproc) at a time (xargs -P)
#   (e) ostrelay-cli mark --jobs 1 with all five marks (adds a bottom bar, an image logo and a
#       text watermark; no GM counterpart)
# An ostrelay-cli without --jobs runs (a), (c) and (e) as it is, and the table says so.
set -euo pipefail
export LC_ALL=C

usage() { sed -n '7,10p' "$0" | sed 's/^# \{0,1\}//'; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac

if ! command -v gm >/dev/null 2>&1; then
  echo "graphicsmagick not installed, skipped (apt-get install graphicsmagick)"
  exit 0
fi

build_arg=${1:-build}
pictures=${2:-8}
megapixels=${3:-12}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ ! $pictures =~ ^[1-9][0-9]*$ ]]; then
  echo "PICTURES must be a whole number above 0, not \"$pictures\"" >&2; exit 2
fi
if [[ ! $megapixels =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "MEGAPIXELS must be a number, not \"$megapixels\"" >&2; exit 2
fi
build=$build_arg
[[ -d $build || $build == /* ]] || build=$root/$build_arg
cli=$build/bin/ostrelay-cli
if [[ ! -x $cli ]]; then
  echo "no $cli: build it first (cmake --build $build_arg --target ostrelay-cli)" >&2; exit 2
fi
cli=$(cd "$(dirname "$cli")" && pwd)/ostrelay-cli
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
if [[ ! -f $font ]]; then
  echo "no $font (apt-get install fonts-liberation2)" >&2; exit 2
fi
gnu_time=
if [[ -x /usr/bin/time ]] && /usr/bin/time -f %M true >/dev/null 2>&1; then gnu_time=/usr/bin/time; fi

read -r width height < <(awk -v mp="$megapixels" 'BEGIN { w = int(sqrt(mp * 1e6 * 4 / 3)); print w, int(w * 3 / 4) }')
if ((width < 400 || height < 300)); then
  echo "MEGAPIXELS $megapixels is too small for a 280x200 watermark" >&2; exit 2
fi
cores=$(nproc)
cli_help=$("$cli" mark --help 2>/dev/null || true)
has_jobs=0
[[ $cli_help == *--jobs* ]] && has_jobs=1

tmp=$(mktemp -d "${TMPDIR:-/tmp}/gm_compare.XXXXXX")
[ -n "${GM_COMPARE_KEEP:-}" ] && echo "keeping $tmp" || trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM
pics=$tmp/pictures        # the photos; ostrelay-cli writes into pics/temp
gm_out=$tmp/gm            # GraphicsMagick's output
home=$tmp/home            # ostrelay's program folder (OSTRELAY_HOME)
mkdir -p "$pics" "$gm_out" "$home" "$tmp/warm"
export OSTRELAY_HOME=$home

# GraphicsMagick one thread per process, for the runs and for making the pictures alike.
gmx() { OMP_NUM_THREADS=1 gm "$@"; }

# ---------------------------------------------------------------------------------------------
# The pictures.

# A 251x251 tile of colour grain from a fixed seed (251 is prime, so the tile does not line up
# with the 8x8 JPEG blocks).
noise_tile() {
  awk -v seed="$1" -v w=251 -v h=251 'BEGIN {
    s = (seed * 2654435761 + 12345) % 4294967296
    print "P3"; print w, h; print 255
    for (i = 0; i < w * h; i++) {
      line = ""
      for (c = 0; c < 3; c++) { s = (s * 1664525 + 1013904223) % 4294967296; line = line " " int(s / 16777216) }
      print line
    }
  }'
}

make_picture() {
  local i=$1 out=$2
  local draws
  draws=$(awk -v i="$i" -v w="$width" -v h="$height" 'BEGIN {
    split("#a04030 #30803a #e0d0a0 #5050b0 #c09030 #704080", colour, " ")
    for (k = 0; k < 5; k++) {
      x = int(w * ((i * 23 + k * 37) % 100) / 100); y = int(h * ((i * 41 + k * 61) % 100) / 100)
      printf "-fill\n%s\n-draw\nellipse %d,%d %d,%d 0,360\n", colour[(i + k) % 6 + 1], x, y, w / (6 + k), h / (5 + k)
    }
  }')
  local args=()
  mapfile -t args <<<"$draws"
  noise_tile "$i" >"$tmp/noise.ppm"
  local top bottom
  top=$(printf '#%02x%02x%02x' $((40 + i * 13 % 60)) $((90 + i * 7 % 50)) $((150 + i * 11 % 60)))
  bottom=$(printf '#%02x%02x%02x' $((190 + i * 5 % 50)) $((160 + i * 3 % 40)) $((100 + i * 9 % 40)))
  gmx convert -size "${width}x${height}" "gradient:$top-$bottom" "${args[@]}" miff:- |
    gmx composite -dissolve 15 -tile "$tmp/noise.ppm" - -quality 90 "$out"
}

echo "making $pictures pictures of ${width}x${height}..."
names=()
for ((i = 1; i <= pictures; i++)); do
  name=$(printf 'photo%03d.jpg' "$i")
  names+=("$name")
  make_picture "$i" "$pics/$name"
done
cp "$pics/${names[0]}" "$tmp/warm/"

# The mark pictures: a watermark and (five-mark run only) a logo on white, which is left out.
wm=$tmp/wm.bmp
gmx convert -size 280x200 'gradient:#f0e0c0-#406080' -fill '#c03030' -draw 'ellipse 140,100 110,70 0,360' \
  -fill white -font "$font" -pointsize 40 -draw "text 60,115 'WM'" "BMP3:$wm"
gmx convert "$wm" -matte -operator Opacity Assign 50% "$tmp/wm50.miff"
logo=$tmp/logo.bmp
gmx convert -size 200x120 xc:white -fill '#c81e1e' -draw 'ellipse 100,60 90,50 0,360' "BMP3:$logo"

# ---------------------------------------------------------------------------------------------
# The settings. Colours are stored 0x00BBGGRR: 0x00202040 is #402020.

bar_text="Ostrelay benchmark www.example.com"
logo_text="Ostrelay 2024"
three=$tmp/three.ini
cat >"$three" <<EOF
[SIGN]
BarSign=1
TLSign=1
ImgWMSign=1
TxtWMSign=0
ILSign=0
[MyBar]
strBar1=$bar_text
strBar2=Bottom bar www.example.com
BarColor=$((0x00202040))
BarFontColor=$((0x00FFFFFF))
BarStyle=1
BarFontPos=2
BarFontName=Arial
BarFontSize=36
BarFontBold=False
BarFontItalic=False
BarFontStrikeThrough=False
BarFontUnderLine=False
Barnum=1
[TxtLogo]
TLStr=$logo_text
TLcolor=$((0x00FFFFFF))
TLfontname=Arial
TLpos=8
TLfontsize=48
TLfontbold=False
TLfontitalic=False
TLfontstrikethrough=False
TLfontunderline=False
TLx=20
TLy=20
[ImgWM]
ImgWMpos=9
ImgWMx=0
ImgWMy=0
ImgWMfilename=$wm
ImgWMmaskcolor=0
ImgWMblend=128
EOF
five=$tmp/five.ini
sed -e 's/^TxtWMSign=0/TxtWMSign=1/' -e 's/^ILSign=0/ILSign=1/' -e 's/^Barnum=1/Barnum=3/' "$three" >"$five"
cat >>"$five" <<EOF
[ImgLogo]
ILPos=1
ILX=10
ILY=10
ILFileName=$logo
ILMaskColor=$((0x00FFFFFF))
[TxtWM]
TxtWMblend=100
TxtWMx=0
TxtWMy=0
TxtWMstr=Ostrelay watermark
TxtWMcolor=$((0x00FFFFFF))
TxtWMfontname=Arial
TxtWMpos=9
TxtWMfontsize=96
TxtWMfontbold=False
TxtWMfontitalic=False
TxtWMfontstrikethrough=False
TxtWMfontunderline=False
EOF

# ---------------------------------------------------------------------------------------------
# Running and timing.

now() { echo "$EPOCHREALTIME"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", b - a }'; }

# ostrelay-cli mark on FOLDER with SETTINGS and JOBS ("" for its default); the peak memory in
# KiB goes to MEMFILE when GNU time is there.
ostrelay_mark() {
  local folder=$1 settings=$2 jobs=$3 memfile=${4:-}
  local args=(mark --settings "$settings" --quality 50 --sampling 2x2)
  [[ -n $jobs && $has_jobs == 1 ]] && args+=(--jobs "$jobs")
  rm -rf "$folder/temp"
  local wrap=()
  [[ -n $memfile && -n $gnu_time ]] && wrap=("$gnu_time" -o "$memfile" -f %M)
  if ! "${wrap[@]}" "$cli" "${args[@]}" "$folder" >"$tmp/cli.log" 2>&1; then
    echo "ostrelay-cli ${args[*]} $folder failed:" >&2
    cat "$tmp/cli.log" >&2
    exit 1
  fi
  local made
  made=$(find "$folder/temp" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)
  if ((made != $(find "$folder" -maxdepth 1 -name '*.jpg' | wc -l))); then
    echo "ostrelay-cli wrote $made pictures into $folder/temp:" >&2
    cat "$tmp/cli.log" >&2
    exit 1
  fi
}

# A warm-up run of each program on one picture: file and font caches are then alike for both,
# and ostrelay's output tells the bar's height.
ostrelay_mark "$tmp/warm" "$three" 1
out_height=$(gm identify -format '%h' "$tmp/warm/temp/${names[0]}")
bar_height=$((out_height - height))
if ((bar_height <= 0)); then
  echo "ostrelay-cli's output is ${out_height} pixels high, no taller than the picture: no bar?" >&2
  exit 1
fi

# The GM command, one per picture: gm convert IN "${gm_ops[@]}" OUT.
bar_px=48    # 36 pt at 96 dots per inch, as ostrelay sizes fonts
logo_px=64   # 48 pt
# ostrelay puts the top of the bar text 4 pixels below the bar's top; GM places the baseline,
# which is the font's ascent (0.905 em for Liberation Sans) lower.
bar_baseline=$((4 + (bar_px * 905 + 500) / 1000))
gm_ops=(
  -draw "image Over $(((width - 280) / 2)),$(((height - 200) / 2)) 0,0 '$tmp/wm50.miff'"
  -background '#402020' -gravity South -extent "${width}x${out_height}"
  -font "$font" -fill white
  -gravity North -pointsize "$bar_px" -draw "text 0,$bar_baseline '$bar_text'"
  -gravity SouthEast -pointsize "$logo_px" -draw "text 20,20 '$logo_text'"
  -quality 50 -sampling-factor 2x2
)
gm_mem=
if [[ -n $gnu_time ]]; then
  "$gnu_time" -o "$tmp/gm.mem" -f %M env OMP_NUM_THREADS=1 gm convert "$pics/${names[0]}" "${gm_ops[@]}" "$gm_out/${names[0]}"
  gm_mem=$(tail -n 1 "$tmp/gm.mem")
else
  gmx convert "$pics/${names[0]}" "${gm_ops[@]}" "$gm_out/${names[0]}"
fi
gm_height=$(gm identify -format '%h' "$gm_out/${names[0]}")
rm -f "$gm_out"/*.jpg

check_gm_output() {
  local made
  made=$(find "$gm_out" -maxdepth 1 -name '*.jpg' | wc -l)
  if ((made != pictures)); then echo "gm wrote $made of $pictures pictures" >&2; exit 1; fi
}

echo "timing..."
t0=$(now); ostrelay_mark "$pics" "$three" 1 "$tmp/a.mem"; t1=$(now)
a=$(elapsed "$t0" "$t1")

rm -f "$gm_out"/*.jpg
t0=$(now)
for name in "${names[@]}"; do gmx convert "$pics/$name" "${gm_ops[@]}" "$gm_out/$name"; done
t1=$(now)
b=$(elapsed "$t0" "$t1")
check_gm_output
ostrelay_bytes=$(du -cb "$pics"/temp/*.jpg | tail -n 1 | cut -f 1)
gm_bytes=$(du -cb "$gm_out"/*.jpg | tail -n 1 | cut -f 1)

t0=$(now); ostrelay_mark "$pics" "$three" "" "$tmp/c.mem"; t1=$(now)
c=$(elapsed "$t0" "$t1")

rm -f "$gm_out"/*.jpg
t0=$(now)
printf '%s\n' "${names[@]}" |
  OMP_NUM_THREADS=1 xargs -P "$cores" -I{} gm convert "$pics/{}" "${gm_ops[@]}" "$gm_out/{}"
t1=$(now)
d=$(elapsed "$t0" "$t1")
check_gm_output

t0=$(now); ostrelay_mark "$pics" "$five" 1; t1=$(now)
e=$(elapsed "$t0" "$t1")

# ---------------------------------------------------------------------------------------------
# The table.

if ((has_jobs)); then
  a_name="ostrelay-cli --jobs 1"; c_name="ostrelay-cli, default jobs"
else
  a_name="ostrelay-cli (no --jobs)"; c_name="ostrelay-cli again (no --jobs)"
fi
mib() {
  if [[ -n $1 ]]; then awk -v k="$1" 'BEGIN { printf "%.0f MiB", k / 1024 }'; else echo "n/a"; fi
}
mem_of() { if [[ -n $gnu_time && -s $1 ]]; then tail -n 1 "$1"; fi; }

echo
echo "$pictures pictures of ${width}x${height}, $cores cores; $(gm version | sed -n '1s/^\([^ ]* [^ ]*\) [^ ]* \([^ ]*\).*/\1 \2/p')"
echo "marks: top bar, text logo, picture watermark at 50 %; out JPEG q50 4:2:0, ${width}x${out_height} (gm: ${width}x${gm_height})"
if ((!has_jobs)); then
  echo "note: this ostrelay-cli has no --jobs option yet: (a), (c) and (e) ran it as it is"
fi
awk -v n="$pictures" -v a="$a" -v b="$b" -v c="$c" -v d="$d" -v e="$e" -v cores="$cores" \
  -v an="$a_name" -v cn="$c_name" 'BEGIN {
  printf "\n%-44s %9s %11s\n", "run", "s/picture", "pictures/s"
  printf "%-44s %9.3f %11.2f\n", "(a) " an, a / n, n / a
  printf "%-44s %9.3f %11.2f\n", "(b) gm convert, one process at a time", b / n, n / b
  printf "%-44s %9.3f %11.2f\n", "(c) " cn, c / n, n / c
  printf "%-44s %9.3f %11.2f\n", "(d) gm convert, xargs -P " cores, d / n, n / d
  printf "%-44s %9.3f %11.2f\n", "(e) " an ", all five marks", e / n, n / e
  printf "\nostrelay pictures/s / gm pictures/s: %.2fx one job vs one process (a/b), %.2fx default jobs vs every core (c/d)\n", b / a, d / c
}'
echo "peak memory (max RSS): ostrelay-cli $(mib "$(mem_of "$tmp/a.mem")") with one job, $(mib "$(mem_of "$tmp/c.mem")") with default jobs; gm $(mib "$gm_mem") on one picture"
if [[ -z $gnu_time ]]; then echo "  (GNU time not installed: apt-get install time)"; fi
awk -v n="$pictures" -v o="$ostrelay_bytes" -v g="$gm_bytes" \
  'BEGIN { printf "output size per picture: ostrelay %.2f MB, gm %.2f MB (the same quality number, different tables)\n", o / n / 1e6, g / n / 1e6 }'
