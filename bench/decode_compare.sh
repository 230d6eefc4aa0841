#!/bin/bash
# The decoding comparisons, side by side in one run on one machine:
#   1. pictures per second of zembrix-cli bench-decode (decode + conversion to
#      the bitmaps the player draws) against ffmpeg decoding alone and ffmpeg
#      decoding and converting to packed 4:2:2 (uyvy422), same decoder threads;
#   2. CPU seconds of zembrix-cli play against mpv for 20 s of the same file,
#      with the A/V figures of the play.
# Usage: bench/decode_compare.sh [BUILD_DIR]   (default build/)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cli=$build/tools/zembrix-cli
media=${ZEMBRIX_BENCH_MEDIA:-$build/bench-media}
mkdir -p "$media"
movie=$media/h264_1080p25_aac.mp4
if [ ! -f "$movie" ]; then
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=20" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=20" \
    -c:v libx264 -preset veryfast -b:v 8M -pix_fmt yuv420p -c:a aac -b:a 128k "$movie"
fi
pictures=$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$movie")
echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) threads; $(ffmpeg -version | head -1 | cut -d' ' -f1-3)"
echo "file: $movie ($pictures pictures)"

hyperfine --warmup 1 --runs 5 -N --export-json "$media/decode.json" \
  "$cli bench-decode $movie" \
  "$cli bench-decode $movie --no-convert" \
  "ffmpeg -hide_banner -loglevel error -nostdin -i $movie -map 0:v -f null -" \
  "ffmpeg -hide_banner -loglevel error -nostdin -i $movie -map 0:v -pix_fmt uyvy422 -f null -"
python3 - "$media/decode.json" "$pictures" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
n = int(sys.argv[2])
rate = {r["command"]: n / r["mean"] for r in runs}
cmds = [r["command"] for r in runs]
ours, ours_decode, ff_decode, ff_uyvy = (rate[c] for c in cmds)
print(f"pictures/s: zembrix decode+convert {ours:.0f}, zembrix decode only {ours_decode:.0f}, "
      f"ffmpeg decode only {ff_decode:.0f}, ffmpeg decode+uyvy422 {ff_uyvy:.0f}")
print(f"ratio vs ffmpeg uyvy422: {ours / ff_uyvy:.2f} (goal >= 1.0); vs ffmpeg decode only: {ours / ff_decode:.2f} (goal >= 0.9)")
PY

echo "play, 20 s:"
/usr/bin/time -f "mpv cpu %U user + %S sys" mpv --no-config --vo=null --ao=null --length=20 --really-quiet "$movie"
"$cli" play "$movie" --seconds 20 | tail -1
