#!/usr/bin/env bash
# Makes the small video clips the movie tests play, with the ffmpeg program, in the era's
# codecs: Cinepak with 8-bit PCM sound, palettised raw video, Video 1 (AVI), and QuickTime
# Animation and Graphics clips. Each is 64 x 48 at 10 frames a second, 12 frames long.
# Usage: scripts/make-test-movies.sh OUTPUT_FOLDER
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
src=(-f lavfi -i testsrc=size=64x48:rate=10)
tone=(-f lavfi -i sine=frequency=440:sample_rate=11025)
ff() { ffmpeg -nostdin -loglevel error -y "$@"; }
ff "${src[@]}" "${tone[@]}" -frames:v 12 -t 1.2 -c:v cinepak -c:a pcm_u8 -ac 1 \
    "$out/cinepak.avi"
ff "${src[@]}" -frames:v 12 -c:v rawvideo -pix_fmt pal8 "$out/raw8.avi"
ff "${src[@]}" -frames:v 12 -c:v msvideo1 "$out/video1.avi"
ff "${src[@]}" -frames:v 12 -c:v qtrle "$out/anim.mov"
ff "${src[@]}" -frames:v 12 -c:v smc -pix_fmt pal8 "$out/graphics.mov"
# Not a clip at all, for the refusals.
printf 'RIFF\x10\x00\x00\x00AVI junk' >"$out/broken.avi"
