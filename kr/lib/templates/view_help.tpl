# The viewer's help: its short keys.
template view_help
size 51 20
at 15 2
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
|                     Help                          |
|                                                   |
|                     Shortkeys                     |
|                                                   |
|    Ctrl-X                Line down                |
|    Ctrl-Left             Roll left                |
|    Ctrl-Right            Roll right               |
|    Ctrl-End              End of line              |
|    Ctrl-Up or Ctrl-R     Page up                  |
|    Ctrl-Down or Ctrl-C   Page down                |
|    Ctrl-B or Alt-F5      User screen              |
|    Ctrl-L or Shift-F3    Continue search          |
|    Ctrl-M                Toggle menus line        |
|    Ctrl-S                Toggle status line       |
|    Mouse-Right           Copy line(x, y)          |
|    F10 or Alt-X          Quit                     |
|                                                   |
|                       OK  ▄                       |
|                      ▀▀▀▀▀▀                       |
|                                                   |

attrs
|ttttttttttttttttttttttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddhhhhhhddddddddddddddddddddddddddddddddddddddddd|
|ddddhhhhhhhhhdddddddddddddddddddddddddddddddddddddd|
|ddddhhhhhhhhhhddddddddddddddddddddddddddddddddddddd|
|ddddhhhhhhhhddddddddddddddddddddddddddddddddddddddd|
|ddddhhhhhhhhhhhhhhhhhdddddddddddddddddddddddddddddd|
|ddddhhhhhhhhhhhhhhhhhhhdddddddddddddddddddddddddddd|
|ddddhhhhhhhhhhhhhhhhddddddddddddddddddddddddddddddd|
|ddddhhhhhhhhhhhhhhhhhhddddddddddddddddddddddddddddd|
|ddddhhhhhhddddddddddddddddddddddddddddddddddddddddd|
|ddddhhhhhhddddddddddddddddddddddddddddddddddddddddd|
|ddddhhhhhhhhhhhdddddddddddddddddddddddddddddddddddd|
|ddddhhhhhhhhhhhhddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddbbkbbbsddddddddddddddddddddddd|
|ddddddddddddddddddddddssssssddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddd|

items
# type    flags        size hotkey x  y  cols rows name
button    -            0    O      21 17 6    1    ok
