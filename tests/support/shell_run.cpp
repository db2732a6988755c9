// Scratch drives and runs of bin/command for the end-to-end tests.
#include "shell_run.h"

#include <filesystem>
#include <fstream>

#include "program_run.h"
#include "scratch_dir.h"

namespace fsys = std::filesystem;

// Gives each test a throwaway C: drive and runs the shell program on it. The drive is the c
// directory inside base, so files beside it stay off C:. The public run functions differ in
// program, input kind, environment and start directory, and all go through run(), which fills a
// program_run and copies back what run_program returns. The drive object must live until the run
// is over, since its destructor deletes the files. The last two functions prepare arguments and
// trim output for comparisons.
shell_drive::shell_drive()
{
    base = make_scratch_dir("command-loop");
    root = base + "/c";
    fsys::create_directories(root);
}

shell_drive::~shell_drive()
{
    std::error_code ec;
    fsys::remove_all(base, ec);
}

void shell_drive::write(const std::string &path, const std::string &content) const
{
    fsys::path p = root + "/" + path;
    fsys::create_directories(p.parent_path());
    // Binary mode writes content as given, so a test spells out CR LF itself where it wants it.
    std::ofstream(p, std::ios::binary) << content;
}

namespace {

shell_result run(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input,
                 stdin_kind kind, const std::map<std::string, std::string> &env, const std::string &cwd,
                 const std::string &program = "")
{
    program_run r;
    // An empty program selects the built shell; only run_shell_program passes another.
    r.program = program.empty() ? built_program("command") : program;
    r.args = args;
    r.env = {"TALMORA_DRIVES=C=" + drive.root}; // a TALMORA_DRIVES in env comes later and wins
    for (const auto &[name, value] : env) r.env.push_back(name + "=" + value);
    r.dir = drive.root + (cwd.empty() ? "" : "/" + cwd);
    r.input = input;
    r.stdin_from = kind;
    program_result got = run_program(r);
    return shell_result{got.code, got.out, got.err};
}

} // namespace

shell_result run_shell(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input,
                       const std::map<std::string, std::string> &env, const std::string &cwd)
{
    return run(drive, args, input, stdin_kind::file, env, cwd);
}

shell_result run_shell_program(const std::string &program, const shell_drive &drive,
                               const std::vector<std::string> &args, const std::string &input)
{
    return run(drive, args, input, stdin_kind::file, {}, "", program);
}

shell_result run_shell_nul_input(const shell_drive &drive, const std::vector<std::string> &args)
{
    return run(drive, args, "", stdin_kind::nul, {}, "");
}

shell_result run_shell_piped(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input)
{
    return run(drive, args, input, stdin_kind::pipe, {}, "");
}

std::string after_banner(const std::string &out)
{
    const std::string head = "\r\nVeskard version 0.84-pre2 XMS_Swap [";
    // A missing banner or banner end puts a marker before the full output, so a comparison fails
    // with that output visible.
    if (out.compare(0, head.size(), head) != 0) return "<no banner>" + out;
    size_t end = out.find("]\r\n", head.size());
    // The 3 skips the closing bracket, CR and LF: after a complete banner line, "hello" comes back
    // as just "hello".
    return end == std::string::npos ? "<no banner end>" + out : out.substr(end + 3);
}

std::vector<std::string> c_args(const std::string &line)
{
    std::vector<std::string> args{"/C"};
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        // Runs of blanks give no empty arguments. For "echo  hi" the word ends at 4, the next
        // search starts and ends at 5 and adds nothing, and "hi" follows from 6. Quotes have no
        // special meaning here.
        if (end > at) args.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return args;
}
