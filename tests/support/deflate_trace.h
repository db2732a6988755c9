// A plain decoder of raw deflate streams that records each match, so that
// tests can see what an encoder chose: its lengths and distances. It checks
// nothing beyond what it needs to decode a good stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct deflate_match {
    unsigned length, distance;
    size_t position; // where in the output the match starts
};

// The matches of stream in order; false when the stream cannot be decoded.
bool trace_deflate(const std::string &stream, std::vector<deflate_match> &matches, std::string &out);
