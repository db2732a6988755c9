// DOS handles across EXEC: a child program inherits exactly the DOS handles
// (not those opened "not inherited"), and the current directory is the
// machine's, so the parent sees what the child changed.
#include <sys/stat.h>
#include <sys/xattr.h>

#include "probe_run.h"
#include "scratch_drive.h"

namespace {

std::string run_probe(const scratch_drive &c, const std::vector<std::string> &words,
                      const std::string &extra = "TALMORA_UMB=none")
{
    std::vector<std::string> argv = {probe::bin("fsprobe")};
    argv.insert(argv.end(), words.begin(), words.end());
    std::string out;
    probe::run({"TALMORA_DRIVES=C=" + c.root, "TALMORA_UMB=none", extra}, argv, out, c.root);
    return out;
}

TEST(inherit, children_get_the_dos_handles_and_nothing_private)
{
    scratch_drive c;
    c.put("SECRET.TXT", "secret");
    // The child writes to the handles named in its tail, as a DOS program would.
    c.put("CHILD.SH",
          "#!/bin/sh\necho \"to $1\" >&$1 && echo \"WROTE $1\"\n"
          "if { echo x >&$2; } 2>/dev/null; then echo \"LEAKED $2\"; else echo \"CLOSED $2\"; fi\n");
    chmod(c.host("CHILD.SH").c_str(), 0755);
    std::string out = run_probe(
        c, {"create", "C:\\OUT.TXT", "private", "C:\\SECRET.TXT", "run", "C:\\CHILD.SH", "5", "6", "--", "cat", "5"});
    EXPECT_NE(out.find("HANDLE 5\nPRIVATE 6\n"), std::string::npos) << out;
    EXPECT_NE(out.find("WROTE 5\nCLOSED 6\nEXEC 0 CODE 0\nCAT [to 5\n]"), std::string::npos) << out;
    EXPECT_EQ(c.get("SECRET.TXT"), "secret");
}

TEST(inherit, the_current_directory_belongs_to_the_machine)
{
    scratch_drive c;
    c.mkdirs("SUB/DEEP");
    std::string out = run_probe(c, {"run", "Z:\\FSPROBE", "cd", "SUB\\DEEP", "--", "cwd"});
    EXPECT_NE(out.find("CD 0\nEXEC 0 CODE 0\nCWD C:\\SUB\\DEEP\n"), std::string::npos) << out;
}

TEST(inherit, attributes_without_extended_attributes_are_kept_machine_wide)
{
    scratch_drive c;
    c.put("F.TXT", "");
    // The host refuses extended attributes: the machine keeps them, and the
    // child program sees them.
    std::string out =
        run_probe(c, {"setattr", "C:\\F.TXT", "6", "attr", "C:\\F.TXT", "run", "Z:\\FSPROBE", "attr", "C:\\F.TXT"},
                  "TALMORA_FAULT=setxattr:1:ENOTSUP:persist");
    EXPECT_NE(out.find("SETATTR 0\nATTR 0 6\nATTR 0 6\nEXEC 0 CODE 0\n"), std::string::npos) << out;
    EXPECT_EQ(getxattr(c.host("F.TXT").c_str(), "user.talmora.attr", nullptr, 0), -1);
}

// Standard handles the host opened (here files outside every drive) are on
// no drive: a write-protected current drive does not swallow what goes
// through them, and a full one does not refuse it.
TEST(inherit, standard_handles_from_the_host_are_on_no_drive)
{
    for (const char *words : {",ro", ",full"}) {
        SCOPED_TRACE(words);
        scratch_drive c;
        std::string out;
        int code = probe::run({"TALMORA_DRIVES=C=" + c.root + words, "TALMORA_UMB=none"},
                              {probe::bin("probe_exec"), "prompt"}, out, c.root, "2\n");
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out, "Your choice: CHOICE [2]\r\n");
    }
}

TEST(inherit, a_program_from_linux_has_only_handles_0_to_4)
{
    scratch_drive c;
    c.put("CHILD.SH", "#!/bin/sh\nif { echo x >&9; } 2>/dev/null; then echo LEAKED; else echo CLOSED; fi\n");
    chmod(c.host("CHILD.SH").c_str(), 0755);
    // Descriptor 9 is open when the Linux shell starts the probe, but is no DOS handle.
    std::string script = "exec 9>" + probe::quote(c.host("nine")) + " && exec " + probe::quote(probe::bin("fsprobe"))
        + " create 'C:\\OUT.TXT' run 'C:\\CHILD.SH' --";
    std::string out;
    probe::run({"TALMORA_DRIVES=C=" + c.root, "TALMORA_UMB=none"}, {"/bin/sh", "-c", script}, out, c.root);
    EXPECT_NE(out.find("HANDLE 5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("CLOSED\nEXEC 0"), std::string::npos) << out;
}

} // namespace
