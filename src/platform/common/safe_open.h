// The one way the programs open a file to read: once, without waiting on a
// FIFO or device (O_NONBLOCK), checked to be a regular file of a bounded size
// through the descriptor that was opened, and read through that descriptor
// only. In a folder another account may change, a link is not followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_files.h"

namespace mq {

// The largest file of the game folder that is read (the biggest the game
// and the menu write are a few hundred kilobytes).
constexpr std::size_t GameFileLimit = 16u << 20;
// The largest file of a folder of the game folder (a play log) that is read.
constexpr std::size_t FolderFileLimit = 64u << 20;

// Whether a link at the path is followed: always (a path the user gave), or
// only where no other account may change the file's folder (the game folder).
enum class Links { Follow, FollowInOwnFolder };

struct OpenedFile {
    int fd = -1;
    FileStatus status = FileStatus::NotFound;
    std::string why;  // the reason when not Ok: "not a regular file", "a link", ...
    std::uint64_t size = 0;
};

// Opens `path` for reading. Ok with the descriptor (the caller closes it);
// NotFound; Unreadable with the reason in `why`: not a regular file, a link
// where links are not followed, larger than `limit` bytes, or the system's.
OpenedFile openToRead(const std::string& path, std::size_t limit, Links links);

// Reads the file at `path` piece by piece through that descriptor, at most
// `limit` bytes (a file that grows meanwhile is refused, never read on).
FileStatus readChecked(const std::string& path, std::size_t limit, Links links,
                       const std::function<void(std::string_view)>& piece, std::string& why);
// The same into `out`, whole (left empty unless Ok).
FileStatus readCheckedWhole(const std::string& path, std::size_t limit, Links links, std::vector<std::uint8_t>& out,
                            std::string& why);

// "3.0 GB", "16 MB", "512 bytes": a size for a message.
std::string sizeText(std::uint64_t bytes);

}  // namespace mq
