#include "platform/Files.h"

// What both systems share of File: its moves. Closing is each system's own (Abandon).
namespace platform {

File::~File() { Abandon(); }

File::File(File&& other) noexcept
    : handle_(std::move(other.handle_)), io_(other.io_), lastError_(other.lastError_), sizeAtOpen_(other.sizeAtOpen_),
      timeAtOpen_(other.timeAtOpen_), tempPath_(std::exchange(other.tempPath_, {})),
      finalPath_(std::exchange(other.finalPath_, {}))
{}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        Abandon();
        handle_ = std::move(other.handle_);
        io_ = other.io_;
        lastError_ = other.lastError_;
        sizeAtOpen_ = other.sizeAtOpen_;
        timeAtOpen_ = other.timeAtOpen_;
        tempPath_ = std::exchange(other.tempPath_, {});
        finalPath_ = std::exchange(other.finalPath_, {});
    }
    return *this;
}

} // namespace platform
