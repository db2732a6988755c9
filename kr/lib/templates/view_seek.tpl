# The viewer's Seek box: the offset to go to, filled in with the top.
template view_seek
size 28 3
at 11 16
flags shadow colour_indexes help
current 0

legend
t 5:0     # title line
d 2:9     # body text
h 2:14    # hotkey letter
e 13:9    # edit field
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|╔══════════════════════════╗|
|║ Offset: ················ ║|
|╚══════════════════════════╝|

attrs
|dddddddddddddddddddddddddddd|
|ddddddddddeeeeeeeeeeeeeeeedd|
|dddddddddddddddddddddddddddd|

items
# type    flags        size hotkey x  y  cols rows name
edit      -            8    -      10 1  16   1    offset
