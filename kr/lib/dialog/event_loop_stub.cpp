// Stand-in for the dialog loop until it is built: shows the dialog and
// ends at once as cancelled. Remove this file with the loop's arrival.
#include "dialog.h"

int dialog_event_loop(dialog_object *d)
{
    if (d) window_show_record(*d);
    return 0;
}
