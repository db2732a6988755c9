# The list of open editors: one cell a row, "*" in front of a changed text
# and its file's name fitted in 38 columns, filled in by the caller.
template editor_list
size 44 18
at 18 3
flags shadow movable colour_indexes
current 0

legend
t 5:0     # title line
d 2:9     # body text
l 2:15    # a list row

chars
|                  Editors                   |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |
|                                            |

attrs
|tttttttttttttttttttttttttttttttttttttttttttt|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|ddlllllllllllllllllllllllllllllllllllllllldd|
|dddddddddddddddddddddddddddddddddddddddddddd|

items
# type  flags        size hotkey x  y  cols rows name
list    list_cell    3    -      2  1  40   1    first
list    list_cell    3    -      2  2  40   1
list    list_cell    3    -      2  3  40   1
list    list_cell    3    -      2  4  40   1
list    list_cell    3    -      2  5  40   1
list    list_cell    3    -      2  6  40   1
list    list_cell    3    -      2  7  40   1
list    list_cell    3    -      2  8  40   1
list    list_cell    3    -      2  9  40   1
list    list_cell    3    -      2  10 40   1
list    list_cell    3    -      2  11 40   1
list    list_cell    3    -      2  12 40   1
list    list_cell    3    -      2  13 40   1
list    list_cell    3    -      2  14 40   1
list    list_cell    3    -      2  15 40   1
list    list_cell    3    -      2  16 40   1
