# The calendar's month box: the month's name and year ("%s %d") are
# written into it at run time; it sits 3 columns right of the calendar and
# 10 rows below its top.
template calendar_month
size 14 1
at 45 12
flags colour_indexes
current 0

legend
d 2:9

chars
|              |

attrs
|dddddddddddddd|

items
