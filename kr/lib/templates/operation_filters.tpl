# The filter of copying, moving, deleting and the other tree operations:
# masks, dates, sizes and attributes. The masks are edited in place; dates
# (dd.mm.yy) and sizes are written in and read back by the caller.
template operation_filters
size 61 16
at 9 4
flags shadow movable colour_indexes help
current 0

legend
t 5:0     # title line
d 2:9     # body text
h 2:14    # hotkey letter
i 2:8     # a label that cannot be chosen
e 13:9    # edit field
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|                      Operation Filters                      |
|                                                             |
|  Include  ···············································   |
|                                                             |
|  Exclude  ···············································   |
|                                              [ ] Read Only  |
|  After    ·········   Above  ···········     [ ] Hidden     |
|                                              [ ] System     |
|  Before   ·········   Below  ···········     [ ] Volid      |
|                                              [ ] Directory  |
|                                              [ ] Archive    |
|                                                             |
|                                                             |
|              Ok  ▄       Clear ▄       Cancel ▄             |
|             ▀▀▀▀▀▀       ▀▀▀▀▀▀▀       ▀▀▀▀▀▀▀▀             |
|                                                             |

attrs
|ttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddhddddddddeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddhddddddddeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddhdddddddddd|
|dddhdddddddeeeeeeeeeddddddhdddeeeeeeeeeeedddddddddhdddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddhddddddddd|
|ddhddddddddeeeeeeeeedddddddhddeeeeeeeeeeedddddiiiiiiiiidddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddiiiiiiiiiiiiidd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddhdddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddbbkbbbsddddddbbkbbbbsddddddbkbbbbbbsddddddddddddd|
|dddddddddddddssssssdddddddsssssssdddddddssssssssddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|

items
# type    flags     size hotkey x  y  cols rows name
edit      -         8    I      11 2  47   1    include
edit      -         8    E      11 4  47   1    exclude
edit      -         1    F      11 6  9    1    after
edit      -         1    B      11 8  9    1    before
edit      -         1    V      30 6  11   1    above
edit      -         1    W      30 8  11   1    below
checkbox  -         0    R      46 5  13   1    read_only
checkbox  -         0    H      46 6  10   1    hidden
checkbox  -         0    Y      46 7  10   1    system
checkbox  disabled  0    -      46 8  9    1    volid
checkbox  disabled  0    -      46 9  13   1    directory
checkbox  -         0    A      46 10 11   1    archive
button    -         0    O      12 13 6    1    ok
button    -         0    L      25 13 7    1    clear
button    cancel    0    C      39 13 8    1    cancel
