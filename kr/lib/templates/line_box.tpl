# Go to line: the field holds the line's index, counted from 0.
template line_box
size 30 6
at 25 9
flags shadow movable colour_indexes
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
|          Go to line          |
|                              |
|  Line: ············          |
|                              |
|      OK ▄       Cancel ▄     |
|      ▀▀▀▀       ▀▀▀▀▀▀▀▀     |

attrs
|tttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddd|
|ddhdddddeeeeeeeeeeeedddddddddd|
|dddddddddddddddddddddddddddddd|
|dddddbkbbsddddddbkbbbbbbsddddd|
|ddddddssssdddddddssssssssddddd|

items
# type  flags        size hotkey x  y  cols rows name
edit    edit_at_end  1    L      8  2  12   1    line
button  hotkey_ends  0    O      5  4  4    1    ok
button  cancel+hotkey_ends 0    C      16 4  8    1    cancel
