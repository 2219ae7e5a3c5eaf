// One of the class's text files read whole: the settings, the roster. Each
// is a regular file of UTF-8 text of at most TEXT_FILE_LIMIT bytes, a
// leading byte-order mark left out.

#include "records/text_file.h"

#include "records/text_encoding.h"

TextFile read_text_file(DiskInterface& disk, const char* path, const char* kind) {
    TextFile file;
    file.error = disk.read_whole(path, TEXT_FILE_LIMIT, file.text);
    // UTF-16 is asked about before NUL bytes, since plain letters in UTF-16 hold NULs and would
    // get the less helpful trouble.
    if (file.error == FILE_TOO_LONG) {
        file.trouble = std::string("longer than ") + kind + " can be (1 MiB)";
    } else if (file.error != 0) {
        file.trouble = disk_error_text(file.error);
    } else if (saved_as_utf16(file.text)) {
        file.trouble = SAVED_AS_UTF16;
    } else if (file.text.find('\0') != std::string::npos) {
        file.trouble = "holds a NUL byte, so it is no text";
    } else {
        file.text.erase(0, file.text.size() - without_byte_order_mark(file.text).size());
    }
    return file;
}
