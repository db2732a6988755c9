// The harness's zip scenarios.
#pragma once
#include <string>

constexpr int zip_scenario_count = 5;
extern const char *const zip_scenario_names[zip_scenario_count];
// The scenario's exit code, or -1 when what names none (or lacks arguments).
int zip_scenario(const std::string &what, int argc, char **argv);
