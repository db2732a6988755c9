# The viewer's Copy: a range of the data to a file or to the clipboard.
# Start and Size are filled in and read back by the viewer.
template view_copy
size 46 9
at 18 8
flags shadow movable colour_indexes help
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
|                     Copy                     |
|                                              |
|  Start      ················                 |
|  Size       ················                 |
|  Filename   ······························   |
|  [ ] Copy to Windows Clipboard               |
|                                              |
|             Copy  ▄       Cancel ▄           |
|            ▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀           |

attrs
|tttttttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddddddd|
|ddhddddddddddeeeeeeeeeeeeeeeeddddddddddddddddd|
|dddddhdddddddeeeeeeeeeeeeeeeeddddddddddddddddd|
|ddhddddddddddeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeddd|
|ddddddddddddddhddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddbbbbbbbbsddddddbkbbbbbbsddddddddddd|
|ddddddddddddssssssssdddddddssssssssddddddddddd|

items
# type    flags        size hotkey x  y  cols rows name
edit      -            1    S      13 2  16   1    start
edit      -            1    E      13 3  16   1    size
edit      -            16   F      13 4  30   1    file_name
checkbox  -            0    W      2  5  29   1    clipboard
button    hotkey_ends  0    Y      11 7  8    1    copy
button    cancel       0    C      26 7  8    1    cancel
