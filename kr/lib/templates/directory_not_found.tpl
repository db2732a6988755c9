# Asked when a directory the program needs is missing: the caller writes
# the path on row 2 (columns 2-28); OK creates it.
template directory_not_found
size 31 8
at 24 8
flags shadow movable colour_indexes help
current 0

legend
t 5:0     # title line
d 2:9     # body text
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|     Directory not found:      |
|                               |
|                               |
|    Create this directory ?    |
|                               |
|      OK  ▄       Cancel ▄     |
|     ▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀     |
|                               |

attrs
|ttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddd|
|ddddbbkbbbsddddddbkbbbbbbsddddd|
|dddddssssssdddddddssssssssddddd|
|ddddddddddddddddddddddddddddddd|

items
# type  flags   size hotkey x  y  cols rows name
button  -       0    O      4  5  6    1    ok
button  cancel  0    C      17 5  8    1    cancel
