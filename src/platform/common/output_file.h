// Files named on the command line (the play log, screen dumps and shots,
// the sound log and WAV, the content tool's outputs). They are written into
// what the path names: an existing file is overwritten (or appended to) in
// place, a FIFO or a device is written as it is and never replaced by a
// regular file. Every write and the close are checked; on failure only a
// file this program created is removed, and error() says what went wrong.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mq {

class OutputFile {
public:
    enum class Mode { Replace, Append };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool open(const std::string& path, Mode mode = Mode::Replace);
    bool isOpen() const { return fd_ >= 0; }
    // Buffered; a failure is kept and reported by close().
    void write(std::string_view bytes);
    void write(const std::uint8_t* bytes, std::size_t n) { write({reinterpret_cast<const char*>(bytes), n}); }
    bool flush();
    // One line of a log, stored at once (whatever ends the run later);
    // nothing when the file is not open.
    void writeLine(std::string_view line);
    // Writes at a position of a regular file (a header completed at the end);
    // false for a FIFO or device, which cannot go back.
    bool seekable() const { return seekable_; }
    bool writeAt(off_t offset, const std::uint8_t* bytes, std::size_t n);
    // Flushes and closes. false when anything since the open failed; then a
    // file this object created for Replace is removed again. A file created
    // for Append that nothing reached is removed too, failed or not.
    bool close();
    bool failed() const { return error_ != 0; }
    // "No space left on device", ... ("" while nothing failed).
    std::string error() const;
    const std::string& path() const { return path_; }

private:
    void note(int error);

    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    bool created_ = false;
    bool stored_ = false;  // some bytes reached the file
    bool seekable_ = false;
    Mode mode_ = Mode::Replace;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::string buffer_;
};

// What a program tells the one it starts next about its play log `log`:
// {"--log-problem", reason} when the log could not be written completely,
// nothing otherwise.
std::vector<std::string> logProblemArguments(const OutputFile& log);

// A whole file at once; false with `error` set (the file is then left as it
// was, or removed when this call created it).
bool writeOutputFile(const std::string& path, std::string_view bytes, std::string& error);
bool writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace mq
