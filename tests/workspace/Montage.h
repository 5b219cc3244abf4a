#pragma once
// A small tmpfs mounted on a test's folder, to have a full or read-only medium that
// even root cannot write to. Mounting needs privileges: Monte() says whether it worked
// so the one case that needs it can be skipped with a reason.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/mount.h>

namespace testsupport {

class Montage {
public:
    Montage() = default;
    ~Montage()
    {
        if (monte_)
            umount2(point_.c_str(), MNT_DETACH);
    }
    Montage(const Montage&) = delete;
    Montage& operator=(const Montage&) = delete;

    // Mounts a tmpfs of `octets` bytes on `point` (made if missing), read-only when asked.
    bool Monte(const std::filesystem::path& point, std::size_t octets, bool lectureSeule = false)
    {
        std::filesystem::create_directories(point);
        point_ = point.string();
        const std::string options = "size=" + std::to_string(octets);
        monte_ = mount("tmpfs", point_.c_str(), "tmpfs", lectureSeule ? MS_RDONLY : 0, options.c_str()) == 0;
        if (!monte_)
            raison_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return monte_;
    }
    const std::string& Raison() const { return raison_; }

private:
    std::string point_;
    std::string raison_;
    bool monte_ = false;
};

} // namespace testsupport
