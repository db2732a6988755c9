# The harness's sample dialog: a field, two check boxes, a list of five
# cells with its scroll bars, and buttons (Warn opens a dialog of its own).
template sample_dialog
size 50 16
at 15 4
flags shadow movable colour_indexes
current 0

legend
t 5:0     # title line
d 2:9     # body text
f 1:15    # edit field
l 1:15    # list cells
b 8:0     # button face
k 8:13    # button hotkey
s 2:5     # button shadow

chars
|                      Sample                      |
|                                                  |
|  Name: ······························            |
|                                                  |
|  [ ] Alpha     [ ] Beta                          |
|                                                  |
|  ┌────────────────────┐                          |
|  │                    │▲                         |
|  │                    │       Warn ▄             |
|  │                    │       ▀▀▀▀▀▀             |
|  │                    │                          |
|  │                    │▼                         |
|  └────────────────────┘                          |
|                                                  |
|                              OK  ▄    Cancel ▄   |
|                             ▀▀▀▀▀▀    ▀▀▀▀▀▀▀▀   |

attrs
|tttttttttttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddffffffffffffffffffffffffffffffdddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddlllllllllllllllllllldlddddddddddddddddddddddddd|
|dddlllllllllllllllllllldddddddbkbbbbsddddddddddddd|
|dddllllllllllllllllllllddddddddssssssddddddddddddd|
|dddllllllllllllllllllllddddddddddddddddddddddddddd|
|dddlllllllllllllllllllldlddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddbbkbbbsdddbkbbbbbbsddd|
|dddddddddddddddddddddddddddddssssssddddssssssssddd|

items
# type       flags                 size hotkey x  y  cols rows name
edit         -                     4    N      8  2  30   1    name
checkbox     -                     0    A      2  4  9    1    alpha
checkbox     -                     0    B      16 4  8    1    beta
list         list_cell             2    -      3  7  20   1    cell0
list         list_cell             2    -      3  8  20   1
list         list_cell             2    -      3  9  20   1
list         list_cell             2    -      3  10 20   1
list         list_cell             2    -      3  11 20   1
scroll_up    disabled              0    -      24 7  1    1    up
scroll_down  disabled              0    -      24 11 1    1    down
button       procedure_on_choice   0    W      30 8  6    1    warn
button       hotkey_ends           0    O      28 14 6    1    ok
button       cancel                0    C      38 14 8    1    cancel
