# Asked after a DOS call failed with a critical error. The caller writes
# the device or drive, the disk area and the error text on rows 2-4 and
# enables the buttons the error allows.
template system_error
size 53 15
at 14 5
flags shadow movable
current 3

legend
w 4Fh     # white on red
b 70h     # button face
k 74h     # button hotkey
s 40h     # button shadow

chars
|╔══════════════════ System Error ═══════════════════╗|
|║                                                   ║|
|║                                                   ║|
|║                                                   ║|
|║                                                   ║|
|║                                                   ║|
|║     Continue   ▄   Ignore the error and go on     ║|
|║    ▀▀▀▀▀▀▀▀▀▀▀▀▀                                  ║|
|║       Retry    ▄   Try the operation again        ║|
|║    ▀▀▀▀▀▀▀▀▀▀▀▀▀                                  ║|
|║     Terminate  ▄   End the program                ║|
|║    ▀▀▀▀▀▀▀▀▀▀▀▀▀                                  ║|
|║       Abort    ▄   Fail the operation             ║|
|║    ▀▀▀▀▀▀▀▀▀▀▀▀▀                                  ║|
|╚═══════════════════════════════════════════════════╝|

attrs
|wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwbbkbbbbbbbbbbswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwssssssssssssswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwbbbbkbbbbbbbbswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwssssssssssssswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwbbkbbbbbbbbbbswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwssssssssssssswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwbbbbkbbbbbbbbswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwssssssssssssswwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|
|wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww|

items
# type  flags  size hotkey x  y   cols rows name
button  -      0    C      4  6   13   1    continue
button  -      0    R      4  8   13   1    retry
button  -      0    T      4  10  13   1    terminate
button  -      0    A      4  12  13   1    abort
