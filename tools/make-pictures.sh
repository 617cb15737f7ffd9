#!/bin/sh
# Draws the program's pictures into src/resources/ (needs ImageMagick): the product logo, a
# 335 x 224 picture of 256 colours with "Quorin" above "Kelno" in raised italic letters on grey,
# and the 32 x 32 window icon. The results are kept in the repository; run this only to redraw.
set -eu
cd "$(dirname "$0")/../src/resources"
convert=${CONVERT:-/usr/bin/convert}
font=DejaVu-Serif-Bold-Italic

# Raised letters: a light edge up and left, a dark edge down and right, the face in between.
raised() { # $1 = text, $2 = point size, $3 = y offset from the centre (negative: up)
    printf -- '-pointsize %s ' "$2"
    printf -- '-fill #ffffff -annotate %+d%+d %s ' -2 "$(($3 - 2))" "$1"
    printf -- '-fill #5a5a5a -annotate %+d%+d %s ' 2 "$(($3 + 2))" "$1"
    printf -- '-fill #a8a8a8 -annotate %+d%+d %s ' 0 "$3" "$1"
}

# shellcheck disable=SC2046
"$convert" -size 335x224 xc:'#cccccc' -font "$font" -gravity center \
    $(raised Quorin 72 -26) $(raised Kelno 60 58) \
    -colors 256 -strip PNG8:ProductLogo.png

"$convert" -size 32x32 xc:'#cccccc' -fill '#2f5f9f' -draw 'roundrectangle 1,1 30,30 5,5' \
    -font "$font" -pointsize 24 -fill '#ffffff' -gravity center -annotate +0,+1 Q \
    -colors 256 -strip PNG8:ProgramIcon.png
