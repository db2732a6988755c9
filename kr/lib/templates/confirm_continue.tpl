# Asked when Esc is pressed during a long operation; the caller writes
# what is being done between the brackets of row 2.
template confirm_continue
size 42 9
at 19 8
flags shadow movable colour_indexes
current 1

legend
t 5:0     # title line
d 2:9     # body text
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|                 Confirm                  |
|                                          |
|   [                                  ]   |
|                                          |
|     Terminate ▄  Terminate operation.    |
|     ▀▀▀▀▀▀▀▀▀▀▀                          |
|     Continue  ▄  Continue operation.     |
|     ▀▀▀▀▀▀▀▀▀▀▀                          |
|                                          |

attrs
|tttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddd|
|ddddbkbbbbbbbbbsdddddddddddddddddddddddddd|
|dddddsssssssssssdddddddddddddddddddddddddd|
|ddddbkbbbbbbbbbsdddddddddddddddddddddddddd|
|dddddsssssssssssdddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddd|

items
# type  flags   size hotkey x  y  cols rows name
button  -       0    T      4  4  11   1    terminate
button  cancel  0    C      4  6  11   1    continue
