#pragma once

#include <xlsxwriter.h>

#include <string>

// A book of one sheet in constant memory, as the report writes its books, or none where it could not be begun.
struct ConstantMemoryBook {
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
};

// Its temporary files go in `folder`, which must outlive it.
inline ConstantMemoryBook constant_memory_book(const char* path, std::string& folder) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.data();
    ConstantMemoryBook made;
    made.book = workbook_new_opt(path, &options);
    made.sheet = made.book != nullptr ? workbook_add_worksheet(made.book, nullptr) : nullptr;
    if (made.sheet == nullptr) {
        lxw_workbook_free(made.book);
        made.book = nullptr;
    }
    return made;
}
