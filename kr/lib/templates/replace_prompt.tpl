# Asked at each match while replacing with the prompt on; the button chosen
# is current the next time.
template replace_prompt
size 54 6
at 13 15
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
|                       Replace                        |
|                                                      |
|               Replace this occurrence?               |
|                                                      |
|    Yes ▄    Change All ▄     No ▄     Cancel ▄       |
|    ▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀▀▀     ▀▀▀▀     ▀▀▀▀▀▀▀▀       |

attrs
|tttttttttttttttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddbkbbbsdddbbkbbbbbbbbbsddddbkbbsddddbkbbbbbbsddddddd|
|ddddsssssddddssssssssssssdddddssssdddddssssssssddddddd|

items
# type    flags              size hotkey x  y  cols rows name
button    hotkey_ends        0    Y      3  4  5    1    yes
button    hotkey_ends        0    H      12 4  12   1    change_all
button    hotkey_ends        0    N      29 4  4    1    no
button    cancel+hotkey_ends 0    C      38 4  8    1    cancel
