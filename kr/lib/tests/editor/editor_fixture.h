// A program on a fresh machine with a scratch C:, a chosen number of EMS
// pages and the far heap, for the editor's tests; error boxes and the
// editor's questions are recorded (the questions answer as told).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor.h"
#include "scratch_dir.h"
#include "setup_block.h"

struct editor_test : testing::Test {
    scratch_dir c{"kr-editor"};
    setup_block block;
    std::vector<std::string> boxes;     // what the error box hook was given
    std::vector<std::string> questions; // "save NAME", "reload", "overwrite"
    int answer = 0;                     // what every question answers

    void SetUp() override { start(0); }
    void TearDown() override;
    void start(uint16_t ems_pages);
    void write(const std::string &name, const std::string &bytes);
    std::string read(const std::string &name);
    bool exists(const std::string &name);
    std::string path(const std::string &name) { return "C:\\" + name; }
    edit_object *open(const std::string &name) { return editor_open_file(path(name).c_str()); }
    std::string line(edit_object &o, unsigned index);
    void keys(std::initializer_list<uint16_t> ks); // typed ahead into the BIOS buffer
};
