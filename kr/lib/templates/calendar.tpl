# The calendar: the month's days are written into the six week rows at
# run time, under their weekdays; the month box below it shows the month.
template calendar
size 29 10
at 42 2
flags movable colour_indexes
current 0

legend
d 2:9     # the calendar's text and days

chars
|▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀|
| Mon Tue Wed Thu Fri Sat Sun |
|─────────────────────────────|
|                             |
|                             |
|                             |
|                             |
|                             |
|                             |
|▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄|

attrs
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|
|ddddddddddddddddddddddddddddd|

items
