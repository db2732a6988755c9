// Changing drive and directory as CDD does, for PUSHD and POPD.
#pragma once

// Saves the last directory, makes a leading "X:" drive current, then
// changes to the path: 0, or 1 after its message.
int change_drive_and_dir(const char *arguments);
