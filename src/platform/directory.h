// Files of the game directory, shared by the desktop and headless back ends:
// names are matched whatever their letter case, and every write replaces the
// file atomically (temporary file, flush, sync, rename, sync the directory),
// so an interrupted write leaves the old file or the new one, never a mix.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mq {

class GameDirectory {
public:
    explicit GameDirectory(std::string path = ".") : path_(std::move(path)) {}

    // The path of the existing file whose name matches `name` ignoring case.
    std::optional<std::string> find(const std::string& name) const;
    FileStatus read(const std::string& name, std::vector<std::uint8_t>& out) const;
    FileStatus write(const std::string& name, const std::vector<std::uint8_t>& data) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Writes `data` to `path` atomically; false with errno set on failure.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& data);

}  // namespace mq
