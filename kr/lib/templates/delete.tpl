# Asked before files are deleted. The caller writes the question on rows
# 2-4 and the file's name on row 3.
template delete
size 59 7
at 10 8
flags shadow movable colour_indexes help
current 0

legend
t 5:0     # title line
d 4:7     # body text
b 8:0     # button face
k 8:13    # button hotkey
s 4:5     # button shadow

chars
|                          Delete                           |
|                                                           |
|                                                           |
|                                                           |
|                                                           |
|       Delete ▄    Delete all ▄    Jump ▄    Cancel ▄      |
|       ▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀▀▀▀▀    ▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀      |

attrs
|ttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddbkbbbbbbsdddbbbbbbbbkbbbsdddbkbbbbsdddbkbbbbbbsdddddd|
|dddddddssssssssddddssssssssssssddddssssssddddssssssssdddddd|

items
# type  flags   size hotkey x  y  cols rows name
button  -       0    D      6  5  8    1    delete
button  -       0    A      18 5  12   1    delete_all
button  -       0    J      34 5  6    1    jump
button  cancel  0    C      44 5  8    1    cancel
