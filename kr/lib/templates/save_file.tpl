# Asked when a changed text is closed: the caller writes the file's name,
# fitted, on row 2 (columns 2-41).
template save_file
size 44 7
at 18 8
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
|                 Save File                  |
|                                            |
|                                            |
|            is not saved. Save ?            |
|                                            |
|            Yes ▄         No ▄              |
|            ▀▀▀▀▀         ▀▀▀▀              |

attrs
|tttttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddbkbbbsddddddddbkbbsdddddddddddddd|
|ddddddddddddsssssdddddddddssssdddddddddddddd|

items
# type  flags        size hotkey x  y  cols rows name
button  hotkey_ends  0    Y      11 5  5    1    yes
button  cancel+hotkey_ends 0    N      25 5  4    1    no
