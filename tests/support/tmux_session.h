// A real terminal for end-to-end tests: a program run in a tmux pane of a
// private server, driven with keys and read back as text and colours. The
// pane's terminal modes are recorded before and after the program, and its
// exit status is kept. Every wait is a hang guard (30 s), never a timing.
#pragma once
#include <map>
#include <string>

struct tmux_session {
    // Runs command (a shell command line) in a columns x rows pane under
    // env -i with the given variables (TERM=xterm-256color unless set).
    tmux_session(const std::string &command, unsigned columns = 80, unsigned rows = 25,
                 const std::map<std::string, std::string> &env = {});
    ~tmux_session(); // kills its server
    tmux_session(const tmux_session &) = delete;
    tmux_session &operator=(const tmux_session &) = delete;

    static bool available(); // tmux is installed

    void send_keys(const std::string &keys); // tmux key names: "Up F1 C-c"
    void send_text(const std::string &text); // literally
    void send_bytes(const std::string &hex); // "1b 5b 41": exact terminal input
    bool wait_for(const std::string &text);  // until the pane shows text
    bool wait_reading();                     // until the program has the terminal out of line mode
    std::string capture();                   // the pane's text, trailing blanks cut
    std::string capture_colours();           // the same with SGR sequences (capture-pane -e)
    int exit_status();                       // waits for the program's end; -1 if it did not end
    int pid();                               // the program's process (the shell running it execs it)
    std::string stty_before(), stty_after(); // `stty -g` of the pane before and after the program

private:
    std::string dir, socket;
    std::string tmux(const std::string &args);
    std::string file(const std::string &name) const;
};

// bin/command on C: = root in a pane of its own, started bare (env -i,
// TERM=xterm): for the runs a Ctrl-C must reach while the status stays
// readable. When the shell ends the pane shows "SHELL-ENDED:status" and
// stays a while. The server's socket lies in side_dir.
struct shell_pane {
    shell_pane(const std::string &root, const std::string &side_dir, const std::string &switches = "");
    ~shell_pane(); // kills its server
    shell_pane(const shell_pane &) = delete;
    shell_pane &operator=(const shell_pane &) = delete;

    std::string screen();                   // the pane's text
    void type(const std::string &line);     // the line and Enter
    void keys(const std::string &keys);     // tmux key names: "C-c"
    bool wait_for(const std::string &text); // until the pane shows text (a 30 s hang guard)

private:
    std::string socket;
    std::string tmux(const std::string &args);
};
