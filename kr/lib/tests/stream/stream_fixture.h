// A program with its far heap on a fresh machine and a scratch C:, and the
// two streams cleared, for the stream and line-reader tests.
#pragma once
#include "kr_program.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos_layer.h"
#include "fs/fs.h"
#include "machine_state.h"
#include "scratch_dir.h"
#include "setup_block.h"
#include "startup.h"
#include "stream.h"
#include "talmora/dos.h"
#include "talmora/psp.h"

struct streams : testing::Test {
    scratch_dir c{"kr-stream"};
    setup_block block;
    std::string drive_words; // more words for C:, such as ",full"

    void SetUp() override { start(); }
    void start()
    {
        ASSERT_TRUE(start_kr_block());
        const std::string drives = "C=" + c.root + drive_words;
        setenv("TALMORA_DRIVES", drives.c_str(), 1);
        ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
        ASSERT_EQ(dos::chdir("C:\\"), 0);
        long_names_active = 0x71;
        setup_defaults(block);
        setup = &block;
        init_handle_flags();
        kr_errno = last_dos_error = 0;
        INPUT = OUTPUT = stream_record{};
        progress_hook = nullptr;
        decrypt_hook = nullptr;
    }
    void TearDown() override
    {
        long_names_active = 0;
        progress_hook = nullptr;
    }

    // Opens the file as INPUT with a buffer of size bytes.
    void open_input(const char *name, uint16_t size)
    {
        INPUT.size = size;
        ASSERT_GT(stream_open(name, 0), 0) << name;
    }
    void open_output(const char *name, uint16_t size)
    {
        OUTPUT.size = size;
        ASSERT_GT(stream_open(name, 1), 0) << name;
    }
};
