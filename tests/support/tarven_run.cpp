// Scratch drives and runs of bin/tarven for the end-to-end tests.
#include "tarven_run.h"

#include "program_run.h"
#include "scratch_dir.h"

#include <filesystem>
#include <fstream>

namespace fsys = std::filesystem;

// Lays out a small C: drive in a scratch directory and runs bin/tarven on it. run_tarven is
// run_tarven_input with empty input, which builds the environment, starts the program in the
// drive's root and converts its standard output for comparison. Files persist between runs on the
// same drive until the destructor removes base, so one run can see what an earlier one left.
scratch_drive::scratch_drive()
{
    base = make_scratch_dir("tarven-front");
    root = base + "/c";
    fsys::create_directories(root + "/TALM/BIN");
    fsys::create_directories(root + "/TEMP");
}

scratch_drive::~scratch_drive()
{
    std::error_code ec;
    fsys::remove_all(base, ec);
}

void scratch_drive::write(const std::string &path, const std::string &content) const
{
    fsys::path p = root + "/" + path;
    fsys::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

bool scratch_drive::exists(const std::string &path) const { return fsys::exists(root + "/" + path); }

run_result run_tarven(const scratch_drive &drive, const std::vector<std::string> &args,
                      const std::map<std::string, std::string> &env)
{
    return run_tarven_input(drive, args, "", env);
}

run_result run_tarven_input(const scratch_drive &drive, const std::vector<std::string> &args, const std::string &input,
                            const std::map<std::string, std::string> &env)
{
    std::map<std::string, std::string> vars = {
        {"TALMORA_DRIVES", "C=" + drive.root},
        {"DOSDIR", "C:\\TALM"},
        {"TEMP", "C:\\TEMP"},
    };
    // The else belongs to the inner if. With env {"TEMP", ""} the default TEMP is dropped; with
    // {"TEMP", "C:\\X"} it is replaced. Using a map means each name is passed once.
    for (const auto &[name, value] : env)
        if (value.empty())
            vars.erase(name);
        else
            vars[name] = value;
    program_run run;
    run.program = built_program("tarven");
    run.args = args;
    for (const auto &[name, value] : vars) run.env.push_back(name + "=" + value);
    run.dir = drive.root;
    run.input = input;
    program_result got = run_program(run);
    // Only standard output goes through lf_only; err is handed on as run_program returned it.
    return run_result{got.code, lf_only(got.out), got.err};
}
