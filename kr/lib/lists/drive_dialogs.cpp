// "Select disk" and "Drive not ready". Until the dialog loop is part of
// the library, neither can be shown: both answer as if cancelled.
#include "drives.h"

int select_disk_dialog(const char *) { return 0; }
int drive_not_ready_dialog(int) { return 0; }
