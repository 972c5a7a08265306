#!/bin/bash
# Writes the fuzzer's seeds from the four pictures: each whole and cut
# short at several points, for the single loader, and the sprite picture
# with its mask, whole and with either cut short, for the masked loader.
# Input layout (see jpeg_loader_fuzzer.cpp): one byte choosing the loader;
# for the masked one, the picture's length in four bytes, little end first,
# then the picture, then the mask.
set -euo pipefail
pictures=$1
out=$2
rm -rf "$out"
mkdir -p "$out"

byte() { printf "\\$(printf '%03o' "$1")"; }
le32() { byte $(($1 & 255)); byte $((($1 >> 8) & 255)); byte $((($1 >> 16) & 255)); byte $((($1 >> 24) & 255)); }

# single NAME FILE BYTES: the first BYTES of FILE for loadJpeg.
single() { { byte 0; head -c "$3" "$2"; } > "$out/single_$1_$3"; }
# masked NAME PICTURE PICTURE_BYTES MASK MASK_BYTES, for loadMaskedJpeg.
masked() {
    { byte 1; le32 "$3"; head -c "$3" "$2"; head -c "$5" "$4"; } > "$out/masked_$1"
}

cuts() {
    local size=$1
    echo 2 64 $((size / 8)) $((size / 4)) $((size / 2)) $((size * 3 / 4)) $((size - 2)) $((size - 1)) "$size"
}

for name in zel_lg_rgb zel_lg_mask clouds_mask logo_mask; do
    file="$pictures/$name.jpg"
    size=$(stat -c %s "$file")
    for cut in $(cuts "$size"); do
        single "$name" "$file" "$cut"
    done
done

rgb="$pictures/zel_lg_rgb.jpg"
mask="$pictures/zel_lg_mask.jpg"
rgbSize=$(stat -c %s "$rgb")
maskSize=$(stat -c %s "$mask")
masked whole "$rgb" "$rgbSize" "$mask" "$maskSize"
masked mask_cut_in_half "$rgb" "$rgbSize" "$mask" $((maskSize / 2))
masked mask_without_end "$rgb" "$rgbSize" "$mask" $((maskSize - 2))
masked picture_cut_in_half "$rgb" $((rgbSize / 2)) "$mask" "$maskSize"
masked picture_as_mask "$rgb" "$rgbSize" "$rgb" "$rgbSize"
