#pragma once

// A disk of its own and of a chosen size, "disk" in the working directory,
// to be filled to the brim: mounted as a tmpfs, which only root may mount.

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    explicit SmallDisk(const std::string& size) {
        std::filesystem::create_directory("disk");
        mounted_ = mount("quorvil-test", "disk", "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            umount2("disk", MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

    // Takes every byte left.
    static void fill() {
        const int filler = open("disk/filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string block(4096, 'x');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
    }
    static void free_space() { std::filesystem::remove("disk/filler"); }

private:
    bool mounted_ = false;
};
