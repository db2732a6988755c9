# The local header of a member as read from the archive, and the fields
# the listing keeps from its central record. The program writes the name
# at (9, 2), the fields in hexadecimal from (29, 3) one a row, the sizes
# and lengths in decimal from (38, 10), and an "x" at (45, 16-19) for each
# attribute set. Any key closes it.
template local_file_header
size 62 23
at 9 1
flags shadow movable colour_indexes
current 0

legend
t 5:0     # title line
d 2:9     # body text

chars
|                      Local File Header                       |
|                                                              |
|  Name:                                                       |
|  Signature . . . . . . . :                                   |
|  Version needed  . . . . :                                   |
|  General purpose flag  . :                                   |
|  Compression method  . . :                                   |
|  Last mod file time  . . :                                   |
|  Last mod file date  . . :                                   |
|  CRC-32  . . . . . . . . :                                   |
|  Compressed size . . . . :                                   |
|  Uncompressed size . . . :                                   |
|  File name length  . . . :                                   |
|  Extra field length  . . :                                   |
|                                                              |
|                     Central File Header                      |
|  Attributes  . . . . . . :                 [ ] Read only     |
|  Local header offset . . :                 [ ] Hidden        |
|  CRC-32  . . . . . . . . :                 [ ] System        |
|  Compressed size . . . . :                 [ ] Archive       |
|                                                              |
|                        Press any key                         |
|                                                              |

attrs
|tttttttttttttttttttttttttttttttttttttttttttttttttttttttttttttt|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|
|dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd|

items
