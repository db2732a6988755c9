// The internal command table.
#include "command_table.h"

#include "batch.h"
#include "env_commands.h"
#include "context_commands.h"
#include "dir_commands.h"
#include "file_commands.h"
#include "loadhigh.h"
#include "message_errors.h"
#include "shell.h"
#include "simple_commands.h"

// Maps an upper-case command word to its handler, its rule for the next character and its help
// message. The dispatcher finds an entry through find_command, checks what stands behind the name
// against the flags, then runs the handler or, for "/?", shows the help id instead. The "?"
// listing walks the same array, and both walks stop at the null name, so that entry must stay
// last.
int builtin_not_built(const char *)
{
    report_not_implemented();
    return status_failed;
}

#define NOT_BUILT builtin_not_built

// Names must be upper case, because the lookup compares them exactly with a word the dispatcher
// has already upper-cased. The flag decides what may touch the name: "CD\TOOLS" hands "\TOOLS" to
// its handler, while "CLS\X" is a syntax error. Two spellings of one command, such as CD and
// CHDIR, are separate rows with the same handler and help id, so a change to one belongs in the
// other too.
const command_entry command_table[] = {
    {"ALIAS", follow_delimited, builtin_alias, 191},
    {"BEEP", follow_delimited, builtin_beep, 192},
    {"BREAK", follow_delimited, builtin_break, 193},
    {"CALL", follow_path, builtin_call, 194},
    {"CD", follow_path, builtin_cd, 195},
    {"CHDIR", follow_path, builtin_cd, 195},
    {"CDD", follow_path, builtin_cdd, 196},
    {"CHCP", follow_delimited, builtin_chcp, 197},
    {"CLS", follow_delimited, builtin_cls, 198},
    {"COPY", follow_path, builtin_copy, 200},
    {"CTTY", follow_delimited, builtin_ctty, 201},
    {"DATE", follow_delimited, builtin_date, 202},
    {"DEL", follow_path, builtin_del, 203},
    {"DIR", follow_path, builtin_dir, 204},
    {"DIRS", follow_delimited, builtin_dirs, 222},
    {"DOSKEY", follow_delimited, builtin_doskey, 205},
    {"ECHO", follow_anything, builtin_echo, 207},
    {"ERASE", follow_path, builtin_del, 203},
    {"EXIT", follow_delimited, builtin_exit, 208},
    {"FOR", follow_delimited, builtin_for, 209},
    {"GOTO", follow_delimited, builtin_goto, 210},
    {"HISTORY", follow_delimited, builtin_history, 211},
    {"IF", follow_delimited, builtin_if, 212},
    {"LFNFOR", follow_delimited, builtin_lfnfor, 213},
    {"LH", follow_path, builtin_loadhigh, 214},
    {"LOADHIGH", follow_path, builtin_loadhigh, 214},
    {"LOADFIX", follow_path, builtin_loadfix, 215},
    {"MEMORY", follow_delimited, builtin_memory, 237},
    {"MD", follow_path, builtin_md, 216},
    {"MKDIR", follow_path, builtin_md, 216},
    {"PATH", follow_anything, builtin_path, 217},
    {"PAUSE", follow_delimited, builtin_pause, 218},
    {"PROMPT", follow_delimited, builtin_prompt, 219},
    {"PUSHD", follow_path, builtin_pushd, 220},
    {"POPD", follow_delimited, builtin_popd, 221},
    {"RD", follow_path, builtin_rd, 223},
    {"REM", follow_delimited, builtin_rem, 224},
    {"REN", follow_path, builtin_ren, 225},
    {"RENAME", follow_path, builtin_ren, 225},
    {"RMDIR", follow_path, builtin_rd, 223},
    {"SET", follow_delimited, builtin_set, 226},
    {"SHIFT", follow_delimited, builtin_shift, 227},
    {"TIME", follow_delimited, builtin_time, 228},
    {"TRUENAME", follow_path, builtin_truename, 229},
    {"TYPE", follow_path, builtin_type, 230},
    {"VER", follow_delimited, builtin_ver, 231},
    {"VERIFY", follow_delimited, builtin_verify, 232},
    {"VOL", follow_delimited, builtin_vol, 234},
    {"?", follow_delimited, builtin_list_commands, 235},
    {"WHICH", follow_delimited, builtin_which, 236},
    {nullptr, 0, nullptr, 0},
};

// A linear search in which the first match wins; a lower-case word finds nothing.
const command_entry *find_command(const std::string &word)
{
    for (const command_entry *e = command_table; e->name; e++)
        if (word == e->name) return e;
    // The dispatcher takes nullptr as the sign to run the line as a program, and while installable
    // handlers keep changing the name, as the sign to offer it again.
    return nullptr;
}
