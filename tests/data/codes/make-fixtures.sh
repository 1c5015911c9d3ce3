#!/usr/bin/env bash
# Remakes the code fixtures with qrencode and ImageMagick. The other symbologies
# (code128, ean13, datamatrix, pdf417, aztec) are kept as made once with a barcode writer.
set -euo pipefail
cd "$(dirname "$0")"
url=https://example.com/lumzo?q=1
qrencode -o qr-url.png -s 6 -m 4 "$url"
qrencode -o qr-small.png -s 2 -m 2 "$url"
qrencode -o qr-huge-modules.png -s 40 -m 4 "$url"
qrencode -o qr-level-l.png -s 4 -l L "texto simples"
qrencode -o qr-level-h.png -s 4 -l H "Ação rápida: olá, mundo! 1234567890 ÀÉÎÕÜ — teste"
qrencode -o qr-long.png -s 3 -l M "$(printf 'linha %02d do conteúdo longo\n' $(seq 1 40))"
qrencode -o qr-micro.png -M -s 6 -v 3 "MICRO42"
convert qr-url.png -background white -rotate 30 qr-rotated.png
convert qr-url.png -rotate 90 qr-rotated-90.png
convert qr-url.png -negate qr-inverted.png
qrencode -o /tmp/lumzo-second.png -s 6 -m 4 "segundo código"
convert qr-url.png /tmp/lumzo-second.png -background white -gravity center +append qr-two.png
rm -f /tmp/lumzo-second.png
# A busy screen: gradient, text, boxes; one with a code on it, one without.
mvg=$(mktemp --suffix=.mvg)
{
  echo "fill '#f4f4f4' rectangle 40,40 620,680 fill '#4c6a92' rectangle 660,40 1240,120"
  echo "fill '#e5a50a' circle 900,300 960,340 fill '#333333' font-size 14"
  for i in $(seq 0 30); do
    echo "text 60,$((70 + i * 19)) 'Linha $i: lorem ipsum dolor sit amet, consectetur 0123456789'"
  done
  for i in $(seq 0 8); do
    echo "fill '#$((i % 2 ? 8 : 3))a7f9$i' rectangle $((660 + i * 64)),140 $((710 + i * 64)),190"
  done
} > "$mvg"
convert -size 1280x720 gradient:'#2b3a55-#d8dee9' -font DejaVu-Sans -draw "$(cat "$mvg")" +dither -colors 64 busy-no-code.png
rm -f "$mvg"
convert busy-no-code.png \( qr-url.png -resize 180x180 \) -geometry +1000+460 -composite qr-on-busy.png
convert -size 400x300 xc:white empty-white.png
convert -size 160x120 plasma:fractal -seed 7 empty-noise.png
printf 'not an image\n' > not-an-image.png
