# The search string, its case and hexadecimal choices and where the
# search starts. The field edits a copy of the shared search string.
template search
size 51 10
at 20 6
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
|                      Search                       |
|                                                   |
|  Search for the string                            |
|  ·············································    |
|                                                   |
|  [ ] Case sensitive             ( ) From cursor   |
|  [ ] Hexadesimal string         ( ) Entire scope  |
|                                                   |
|             Search ▄      Cancel ▄                |
|             ▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀                |

attrs
|ttttttttttttttttttttttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddhddddddddddddddddddddddddddddddddddddd|
|ddeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeedddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddhdddddddddddddddddddddddddddddhddddddddddddd|
|ddddddhddddddddddddddddddddddddddddddhddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddbkbbbbbbsdddddbkbbbbbbsdddddddddddddddd|
|dddddddddddddssssssssddddddssssssssdddddddddddddddd|

items
# type    flags        size hotkey x  y  cols rows name
edit      -            8    T      2  3  45   1    text
checkbox  -            0    A      2  5  18   1    case_box
checkbox  -            0    H      2  6  22   1    hex_box
button    hotkey_ends  0    S      12 8  8    1    search
button    cancel       0    C      26 8  8    1    cancel
radio     -            0    F      33 5  15   1    from_cursor_button
radio     -            0    E      33 6  16   1    entire_scope_button
