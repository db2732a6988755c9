# Asked when a drive does not answer: the caller writes the drive letter
# in front of the colon on row 2 and the error text on row 4 (columns 3-31).
template drive_not_ready
size 35 8
at 22 8
flags shadow movable colour_indexes
current 0

legend
t 5:0     # title line
d 2:9     # body text
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|          Drive not ready          |
|                                   |
|      Unable to read drive  :      |
|                                   |
|                                   |
|                                   |
|      Try again ▄     Cancel ▄     |
|      ▀▀▀▀▀▀▀▀▀▀▀     ▀▀▀▀▀▀▀▀     |

attrs
|ttttttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddd|
|dddddbkbbbbbbbbbsddddbkbbbbbbsddddd|
|ddddddsssssssssssdddddssssssssddddd|

items
# type  flags               size hotkey x  y  cols rows name
button  hotkey_ends         0    T      5  6  11   1    try_again
button  cancel+hotkey_ends  0    C      21 6  8    1    cancel
