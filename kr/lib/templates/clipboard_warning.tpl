# Shown when a block does not fit the clipboard: what did fit was copied,
# the rest stays selected.
template clipboard_warning
size 60 6
at 10 9
flags shadow movable colour_indexes
current 0

legend
t 5:0     # title line
d 2:9     # body text
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|                          Warning                           |
|                                                            |
|    The clipboard could not handle all the selected text    |
|                                                            |
|                             OK  ▄                          |
|                            ▀▀▀▀▀▀                          |

attrs
|tttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddbbkbbbsdddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddssssssdddddddddddddddddddddddddd|

items
# type  flags        size hotkey x  y  cols rows name
button  hotkey_ends  0    O      27 4  6    1    ok
