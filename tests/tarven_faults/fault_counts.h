// How many host calls of each kind a fault-free tarven run makes: the steps
// a fault loop has to fail in turn.
#pragma once
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "install_drive.h"

// Runs tarven args with TALMORA_FAULT_COUNTS set; the output, and the counts
// per kind ("write" -> 57) into counts.
inline std::string run_counting(const install_drive &drive, const std::vector<std::string> &args,
                                std::map<std::string, long> &counts)
{
    std::string file = drive.base + "/fault-counts";
    tarven_result r = run_tarven(drive, args, {"TALMORA_FAULT_COUNTS=" + file});
    std::ifstream in(file);
    std::string kind;
    long n;
    while (in >> kind >> n) counts[kind] = n;
    return r.out;
}
