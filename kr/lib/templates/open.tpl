# The file chooser: a name (or a mask) and a directory to type, and the
# directory's entries in 13 list cells between two scroll bars. The title
# reads "Save" in save mode.
template open
size 47 21
at 16 2
flags shadow movable colour_indexes help
current 0

legend
t 5:0     # title line
d 2:9     # body text
h 2:14    # label hotkey
e 1:11    # edit field
l 1:15    # list cells
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|                     Open                      |
|                                               |
|  Name ······································  |
|  Dir  ······································  |
|              ┌────────────↑↑──────────────┐   |
|              │                            │   |
|    Ok      ▄ │                            │   |
|    ▀▀▀▀▀▀▀▀▀ │                            │   |
|              │                            │   |
|    Cancel  ▄ │                            │   |
|    ▀▀▀▀▀▀▀▀▀ │                            │   |
|              │                            │   |
|              │                            │   |
|              │                            │   |
|              │                            │   |
|              │                            │   |
|              │                            │   |
|              │                            │   |
|              └────────────↓↓──────────────┘   |
|                                               |
|                                               |

attrs
|ttttttttttttttttttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddddddddddddddddddd|
|ddhddddeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeedd|
|ddhddddeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeedd|
|ddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|dddbkbbbbbbbsddlllllllllllllllllllllllllllldddd|
|ddddsssssssssddlllllllllllllllllllllllllllldddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|dddbkbbbbbbbsddlllllllllllllllllllllllllllldddd|
|ddddsssssssssddlllllllllllllllllllllllllllldddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|dddddddddddddddlllllllllllllllllllllllllllldddd|
|ddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddd|

items
# type      flags    size hotkey x  y  cols rows name
edit        -        16   N      7  2  38   1    name
edit        -        16   D      7  3  38   1    directory
list        list_cell 0   -      15 5  28   1    cell0
list        list_cell 0   -      15 6  28   1
list        list_cell 0   -      15 7  28   1
list        list_cell 0   -      15 8  28   1
list        list_cell 0   -      15 9  28   1
list        list_cell 0   -      15 10 28   1
list        list_cell 0   -      15 11 28   1
list        list_cell 0   -      15 12 28   1
list        list_cell 0   -      15 13 28   1
list        list_cell 0   -      15 14 28   1
list        list_cell 0   -      15 15 28   1
list        list_cell 0   -      15 16 28   1
list        list_cell 0   -      15 17 28   1
scroll_up   -        0    -      27 4  2    1    scroll_up
scroll_down -        0    -      27 18 2    1    scroll_down
button      -        0    O      3  6  9    1    ok
button      cancel   0    C      3  9  9    1    cancel
