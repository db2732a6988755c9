# The viewer's key bar: its row is set to the screen's last at each start;
# the mode labels at columns 13, 35 and 54 are written in by the viewer.
template view_keys
size 80 1
at 0 24
flags colour_indexes
current 0

legend
l 3:0     # labels
n 3:15    # key names

chars
| F1 Help  F2 Wrap    F3 Search  F4 Hex    F5 Copy  F6 Dec  F7 Seek     Esc Quit |

attrs
|lnnlllllllnnlllllllllnnlllllllllnnllllllllnnlllllllnnllllllnnllllllllllnnnllllll|
