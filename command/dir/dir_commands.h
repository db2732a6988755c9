// DIR and VOL.
#pragma once

int builtin_dir(const char *arguments);
int builtin_vol(const char *arguments);
