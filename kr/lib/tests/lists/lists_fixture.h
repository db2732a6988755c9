// A program with its far heap on a scratch C:, long names on and off, and
// one panel list over a path record of its own.
#pragma once
#include <string>
#include <vector>

#include "../dos/dos_fixture.h"
#include "file_list.h"

struct lists_test : dos_layer {
    path_record record{};
    file_list list{};
    void SetUp() override
    {
        dos_layer::SetUp();
        list.capacity = 3000;
        list_attach(list, record);
        if (lfn()) record.flags |= path_long_names;
        ASSERT_NE(list_alloc(list), 0);
    }
    void TearDown() override
    {
        list_free(list);
        dos_layer::TearDown();
    }
    void set_path(const std::string &path) { std::strcpy(record.path, path.c_str()); }
    // The names of the list in order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.count; ++i) out.push_back(entry_view(list_entry_at(list, i))->name);
        return out;
    }
    const file_entry &entry(int i) const { return *entry_view(list_entry_at(list, i)); }
};
