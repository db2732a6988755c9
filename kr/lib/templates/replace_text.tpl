# Replace: the text to find (a copy of the shared search string) and the
# new text, the case and prompt boxes and where the search starts.
template replace_text
size 60 12
at 10 5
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
|                        Replace text                        |
|                                                            |
|  Text to find:                                             |
|  ····················································      |
|  New text:                                                 |
|  ····················································      |
|                                                            |
|  [ ] Case sensitive              ( ) From cursor           |
|  [ ] Prompt on replace           ( ) Entire scope          |
|                                                            |
|          OK ▄       Change All ▄       Cancel ▄            |
|          ▀▀▀▀       ▀▀▀▀▀▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀            |

attrs
|tttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddhddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeedddddd|
|ddhddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeedddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddhddddddddddddddddddddddddddddddhddddddddddddddddddddd|
|ddddddhdddddddddddddddddddddddddddddddhddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddbkbbsddddddbbkbbbbbbbbbsddddddbkbbbbbbsdddddddddddd|
|ddddddddddssssdddddddssssssssssssdddddddssssssssdddddddddddd|

items
# type    flags              size hotkey x  y  cols rows name
edit      -                  8    T      2  3  52   1    find
edit      -                  8    N      2  5  52   1    new_text
checkbox  -                  0    A      2  7  18   1    case_box
checkbox  -                  0    P      2  8  21   1    prompt_box
radio     -                  0    F      34 7  15   1    from_cursor
radio     -                  0    E      34 8  16   1    entire_scope
button    hotkey_ends        0    O      9  10 4    1    ok
button    hotkey_ends        0    H      20 10 12   1    change_all
button    cancel+hotkey_ends 0    C      39 10 8    1    cancel
