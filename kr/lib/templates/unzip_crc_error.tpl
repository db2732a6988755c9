# Asked when a member's CRC-32 differs from its data after a clean
# decompression: Continue keeps the file, Exit (or Esc) gives it up.
template unzip_crc_error
size 59 9
at 10 8
flags shadow movable colour_indexes
current 0

legend
t 5:0     # title line
d 2:9     # body text
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|                     UNZIP: CRC Error                      |
|                                                           |
|    There was no error decompressing this file, but the    |
|    CRC value is incorrect.                                |
|    Press Continue to ignore this error.                   |
|                                                           |
|                Continue ▄           Exit  ▄               |
|                ▀▀▀▀▀▀▀▀▀▀          ▀▀▀▀▀▀▀▀               |
|                                                           |

attrs
|ttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddbkbbbbbbbbsdddddddddbbkbbbbbsddddddddddddddd|
|ddddddddddddddddssssssssssddddddddddssssssssddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|

items
# type  flags               size hotkey x  y  cols rows name
button  hotkey_ends         0    C      15 6  10   1    continue
button  cancel+hotkey_ends  0    E      35 6  8    1    exit
