// The lock a run holds while it may change TEMP's files or DOSDIR: runs
// beside each other take turns instead of mixing their scratch files and
// their packages.
#pragma once

// Locks TEMP (its file tarven.lck) and, when it exists, the package
// directory %DOSDIR%\packages (its tarven.lck; a run that creates the
// directory holds TEMP's lock), waiting while another run holds either and
// saying so once. The locks go with the run, also when it is killed. A
// lock file that cannot be made (a drive that cannot be written) is passed
// over: nothing there can change then.
void lock_run(const char *dosdir, const char *temp);
