// LOADHIGH (LH) and LOADFIX: a program run with every free block where it
// must not go taken by the shell, so that DOS loads it into chosen upper
// memory regions, or above the first 64 KB.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One memory region: 0 is conventional memory, then the upper regions in
// chain order.
struct umb_region {
    uint16_t first = 0;        // first MCB segment of the region
    uint16_t last = 0;         // last segment of the region
    uint16_t minimum = 0xFFFF; // smallest free block the program may use, paragraphs (FFFFh: any)
    uint16_t selected = 1;     // 1 when the program may be loaded here
};

// The state of one run.
struct loadhigh_state {
    std::vector<umb_region> regions;
    std::vector<uint16_t> blocked; // segments the shell holds while the program runs
    std::string l_text;            // /L's value
    int l_given = 0;
    int shrink = 0;     // /S
    int high_first = 1; // 0 when the first region /L names is 0
    int loadfix = 0;
};
extern loadhigh_state loadhigh;

// Error codes of a run (DOS's where there is one).
enum : int {
    loadhigh_ok = 0,
    loadhigh_not_found = 2,
    loadhigh_chain_corrupt = 7,
    loadhigh_no_memory = 8,
    loadhigh_syntax = 87,
    loadhigh_reported = -2, // a switch error, already reported
};

int builtin_loadhigh(const char *arguments);
int builtin_loadfix(const char *arguments);

// The whole run, its failure reported: 0 or the error code.
int loadhigh_run(const char *arguments);
void loadhigh_report(int code);

// The region table from the MCB chain: 0 or 7.
int umb_regions_scan();
// Switches, the /L list, the program name and its tail: 0, -2, 87.
int loadhigh_parse(const char *arguments, std::string &program, std::string &tail);
// Every free block outside the chosen regions taken: 0 or 7.
int umb_block_others();
// Every free block below 64 KB taken: 0.
int loadfix_block_low();
