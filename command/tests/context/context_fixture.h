// A machine of its own on a scratch C: for the context store's unit tests,
// a fresh store per case, and the standard outputs captured around code.
#pragma once
#include <functional>
#include <string>

#include "machine_run.h"

#include <gtest/gtest.h>

captured_output capture_output(const std::function<void()> &fn);

// Starts the machine on first use and gives each case a new store of the
// shell's own size (or of bytes, when given).
class context_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Replaces the store by an empty one of bytes with the header entries.
    void store_of(uint32_t bytes);
};

// Text of n characters, each c.
std::string text_of(size_t n, char c = 'x');
