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
# A QuickTime clip whose frames each claim about eleven days (a second unit of time, a frame
# every 1,001,000 of them): their times in milliseconds overflow 32 bits when added up.
ff -f lavfi -i color=red:size=16x16:rate=1 -frames:v 3 -c:v qtrle -r 1/2000000 \
    -video_track_timescale 1 "$out/slowframes.mov"
# A short picture with a sound track at 100 Hz lasting over half an hour: converted whole to
# 22,050 Hz it would take 80 MB.
ff -f lavfi -i testsrc=size=64x48:rate=10:duration=1.2 \
    -f lavfi -i sine=frequency=5:sample_rate=100:duration=2000 -map 0:v -map 1:a -c:v msvideo1 \
    -c:a pcm_u8 "$out/slowsound.avi"
# Not a clip at all, for the refusals.
printf 'RIFF\x10\x00\x00\x00AVI junk' >"$out/broken.avi"
