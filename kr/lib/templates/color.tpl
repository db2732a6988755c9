# The colour tables: the 16 foreground and 16 background entries of the
# palette tables, one row each. At run time the values are written into
# column 2 (foreground) and 26 (background), each label is painted in its
# colours, the Idc blocks of row i in colour i; the cells' texts are the
# labels. The palette-register dialog uses it too, with its own header.
template color
size 57 23
at 12 1
flags shadow movable colour_indexes
current 0

legend
t 5:0     # title line
d 2:9     # body text
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|                          Color                          |
|                                                         |
|   Foreground              Background             Idc    |
|                                                         |
|  0  Title line           0  Desktop              0 ███  |
|  0  Frame                0  Panel                1 ███  |
|  0  Files                0  Dialog               2 ███  |
|  0  System file          0  Menus                3 ███  |
|  0  Hidden file          0  Error                4 ███  |
|  0  PButt Shade          0  Title                5 ███  |
|  0  Key Bar              0  Reverse              6 ███  |
|  0  Gray                 0  Gray                 7 ███  |
|  0  Inactive             0  Push Button          8 ███  |
|  0  Dialog               0  Active file          9 ███  |
|  0  Panel                0                       A ███  |
|  0  Directory            0                       B ███  |
|  0  Menus                0  Text View            C ███  |
|  0  Title-Key            0  Text Edit            D ███  |
|  0  Dialog-Key           0  View foregr          E ███  |
|  0  Menus-Key            0  Edit foregr          F ███  |
|                                                         |
|              OK  ▄         Cancel  ▄  PgUp/PgDn: Value  |
|             ▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀▀                    |

attrs
|ttttttttttttttttttttttttttttttttttttttttttttttttttttttttt|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddbbkbbbsdddddddbbkbbbbbbbsdddddddddddddddddddd|
|dddddddddddddssssssddddddddssssssssssdddddddddddddddddddd|

items
# type  flags              size hotkey x  y  cols rows name
list    procedure_handles  1    0      4  4  14   1    foreground_0
list    procedure_handles  1    -      4  5  14   1
list    procedure_handles  1    -      4  6  14   1
list    procedure_handles  1    -      4  7  14   1
list    procedure_handles  1    -      4  8  14   1
list    procedure_handles  1    -      4  9  14   1
list    procedure_handles  1    -      4  10 14   1
list    procedure_handles  1    -      4  11 14   1
list    procedure_handles  1    -      4  12 14   1
list    procedure_handles  1    -      4  13 14   1
list    procedure_handles  1    -      4  14 14   1
list    procedure_handles  1    -      4  15 14   1
list    procedure_handles  1    -      4  16 14   1
list    procedure_handles  1    -      4  17 14   1
list    procedure_handles  1    -      4  18 14   1
list    procedure_handles  1    -      4  19 14   1    foreground_15
list    procedure_handles  1    -      28 4  14   1    background_0
list    procedure_handles  1    -      28 5  14   1
list    procedure_handles  1    -      28 6  14   1
list    procedure_handles  1    -      28 7  14   1
list    procedure_handles  1    -      28 8  14   1
list    procedure_handles  1    -      28 9  14   1
list    procedure_handles  1    -      28 10 14   1
list    procedure_handles  1    -      28 11 14   1
list    procedure_handles  1    -      28 12 14   1
list    procedure_handles  1    -      28 13 14   1
list    procedure_handles  1    -      28 14 14   1
list    procedure_handles  1    -      28 15 14   1
list    procedure_handles  1    -      28 16 14   1
list    procedure_handles  1    -      28 17 14   1
list    procedure_handles  1    -      28 18 14   1
list    procedure_handles  1    -      28 19 14   1    background_15
button  -                  0    O      12 21 6    1    ok
button  cancel             0    C      26 21 10   1    cancel
