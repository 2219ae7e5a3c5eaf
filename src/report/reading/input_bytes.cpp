/*
 * Reads bytes either from a disk file opened by name or from a stream passed in, with `stream_`
 * choosing the path in both reads. The destructor closes just the disk file, so a stream stays
 * open for its owner.
 */
#include "report/reading/input_bytes.h"

#include <cerrno>

#include "platform/file_access.h"

InputBytes::InputBytes(DiskInterface& disk, const std::string& name) : disk_(&disk) {
    file_ = disk.open_for_reading(name.c_str(), open_error_);
    if (file_ != NO_DISK_FILE && disk.is_regular(file_)) {
        const std::int64_t length = disk.length_of(file_);
        // A negative length leaves `size_` empty, as for a file that is not regular.
        if (length >= 0) {
            size_ = length;
        }
    }
}

InputBytes::~InputBytes() {
    if (file_ != NO_DISK_FILE) {
        disk_->close(file_);
    }
}

DiskRead InputBytes::read(char* buffer, std::size_t length) {
    if (stream_ == nullptr) {
        return disk_->read(file_, NEXT_BYTES, buffer, length);
    }
    const std::size_t got = std::fread(buffer, 1, length, stream_);
    // An error is told only when no bytes came, so bytes read before a failure are still
    // delivered.
    return {got, got == 0 && std::ferror(stream_) ? (errno != 0 ? errno : EIO) : 0};
}

// As many as there are, up to `length`: a read may stop short of them.
DiskRead InputBytes::read_at(std::int64_t offset, char* buffer, std::size_t length) {
    if (stream_ != nullptr && !seek_file(stream_, offset)) {
        return {0, errno != 0 ? errno : EIO};
    }
    std::size_t got = 0;
    while (got < length) {
        // A stream goes on from the one seek above, while the disk is given each offset: 4 of 10
        // bytes got at 100 leaves 6 to ask for at 104.
        const DiskRead read = stream_ != nullptr ? this->read(buffer + got, length - got)
                                                 : disk_->read(file_, offset + static_cast<std::int64_t>(got),
                                                               buffer + got, length - got);
        if (read.error != 0) {
            return read;
        }
        if (read.count == 0) {
            break;
        }
        got += read.count;
    }
    return {got, 0};
}
