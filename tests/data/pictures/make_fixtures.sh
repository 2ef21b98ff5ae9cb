#!/usr/bin/env bash
# Writes the picture fixtures with ImageMagick 6 from the sources of make_source.py, and
# beside each one ImageMagick's own decoding as raw RGBA (<name>.rgba), which the tests
# compare with ours (turned upright: ImageMagick 6 keeps a Targa bottom-left origin as a
# label only). Run once; the results are committed.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && python3 "$OLDPWD/make_source.py")
s=$tmp
convert $s/src.ppm -compress None tga_rgb24.tga
convert $s/src.pam -compress RLE tga_rle32.tga
convert $s/src.ppm -colorspace Gray -compress None tga_grey8.tga
convert $s/src.ppm -compress RLE -type Palette tga_mapped_rle.tga
convert $s/src.ppm -type TrueColor BMP3:bmp_rgb24.bmp
convert $s/src.ppm -type Palette -colors 8 BMP3:bmp_pal4.bmp
convert $s/bw.pbm -type Bilevel BMP3:bmp_pal1.bmp
convert $s/src.ppm -type Palette -compress RLE BMP3:bmp_rle8.bmp
convert $s/src.ppm -define bmp:subtype=RGB555 bmp_555.bmp
convert $s/src.pam -type TrueColorAlpha bmp_argb32.bmp
convert $s/src.ppm -quality 95 jpg_rgb.jpg
convert $s/src.ppm -colorspace Gray -quality 95 jpg_grey.jpg
convert $s/src.ppm -quality 95 -interlace JPEG jpg_progressive.jpg
convert $s/src.ppm -colorspace CMYK -quality 95 jpg_cmyk.jpg
for f in *.tga *.bmp *.jpg; do
    convert "$f" -auto-orient -colorspace sRGB -depth 8 "rgba:${f%.*}.rgba"
done
