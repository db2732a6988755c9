# Asked before a changed text is loaded again from its file.
template modified_warning
size 52 7
at 14 8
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
|                      Warning                       |
|                                                    |
|           The current file is modified.            |
|         Do you want to overwrite changes?          |
|                                                    |
|              Reload ▄        Cancel ▄              |
|              ▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀              |

attrs
|tttttttttttttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddbkbbbbbbsdddddddbkbbbbbbsdddddddddddddd|
|ddddddddddddddssssssssddddddddssssssssdddddddddddddd|

items
# type  flags        size hotkey x  y  cols rows name
button  hotkey_ends  0    R      13 5  8    1    reload
button  cancel+hotkey_ends 0    C      29 5  8    1    cancel
