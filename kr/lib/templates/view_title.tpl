# The viewer's title line: the name and size are written in at the start,
# the column offset behind "col" and the percentage at each page.
template view_title
size 80 1
at 0 0
flags colour_indexes
current 0

legend
l 3:0     # the line

chars
|                                                             col 0         100% |

attrs
|llllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll|
