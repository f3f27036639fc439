// Text files in the game's item syntax, and the start of another program.
#include "devices/files.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "devices/strings_clock_random.h"
#include "game/control.h"
#include "platform/game_platform.h"

namespace mq {

namespace {

constexpr unsigned char EndOfText = 26;
constexpr std::size_t MaxItemLength = 255;

// Byte-level reading shared by both item kinds. A LF reached here never
// follows a CR: every CR that ends an item or sits inside quotes takes its LF
// along at once. Such a lone LF is dropped, together with a CR right after
// it; NUL bytes are dropped everywhere.
class ByteCursor {
public:
    ByteCursor(std::string_view data, std::size_t& pos) : data_(data), pos_(pos) {}

    // The next byte that counts, or -1 at the end (physical end or byte 26).
    int peek() {
        skipIgnored();
        if (pos_ >= data_.size()) return -1;
        auto c = static_cast<unsigned char>(data_[pos_]);
        return c == EndOfText ? -1 : c;
    }

    // Consumes the byte peek() returned.
    void take() { ++pos_; }

    // Consumes a CR and the LF that follows it, if any.
    void takeLineEnd() {
        ++pos_;
        skipNuls();
        if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    }

    void skipNuls() {
        while (pos_ < data_.size() && data_[pos_] == '\0') ++pos_;
    }

    void skipBlanks() {
        while (peek() == ' ') take();
    }

    // What follows an item: blanks, then one comma or one line end.
    void finishItem() {
        skipBlanks();
        int c = peek();
        if (c == ',') take();
        else if (c == '\r') takeLineEnd();
    }

private:
    void skipIgnored() {
        for (;;) {
            skipNuls();
            if (pos_ >= data_.size() || data_[pos_] != '\n') return;
            ++pos_;  // lone LF
            skipNuls();
            if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;  // the CR after it
        }
    }

    std::string_view data_;
    std::size_t& pos_;
};

// Reads the start of `text` as a number: optional sign, digits, optional
// fraction and exponent; anything after it is ignored, and text that does
// not begin like a number gives 0.
double parseNumber(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string mantissa;
    bool anyDigit = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        mantissa += text[i++];
        anyDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        mantissa += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            mantissa += text[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0.0;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
            ++j;
        }
        if (expNegative) exponent = -exponent;
    }
    std::string normal = "0" + mantissa + "e" + std::to_string(exponent);
    double value = std::strtod(normal.c_str(), nullptr);
    return negative ? -value : value;
}

void needOpen(const Game& g, bool writing, const char* service) {
    if (!g.file.open) fail(g, "Bad file number", service);
    if (g.file.writing != writing) failOnFile(g, "Bad file mode", service, g.file.name);
}

std::string_view fileView(const Game& g) {
    return {reinterpret_cast<const char*>(g.file.data.data()), g.file.data.size()};
}

}  // namespace

std::string fileProblem(Game& g, FileStatus status) {
    return status == FileStatus::NotFound ? "" : g.platform->fileProblem();
}

bool ItemReader::readString(std::string& out) {
    out.clear();
    ByteCursor in(data_, pos_);
    in.skipBlanks();
    int c = in.peek();
    if (c < 0) return false;
    if (c == '"') {
        in.take();
        for (;;) {
            c = in.peek();
            if (c < 0) break;
            if (c == '"') {
                in.take();
                break;
            }
            if (out.size() >= MaxItemLength) break;
            in.take();
            out += static_cast<char>(c);
            // A CR LF inside quotes is kept whole.
            if (c == '\r') {
                std::size_t save = pos_;
                in.skipNuls();
                if (pos_ < data_.size() && data_[pos_] == '\n' && out.size() < MaxItemLength) {
                    ++pos_;
                    out += '\n';
                } else {
                    pos_ = save;
                }
            }
        }
    } else {
        for (;;) {
            c = in.peek();
            if (c < 0 || c == ',' || c == '\r') break;
            if (out.size() >= MaxItemLength) break;
            in.take();
            out += static_cast<char>(c);
        }
        std::size_t front = out.find_first_not_of(" \t");
        if (front == std::string::npos) {
            out.clear();
        } else {
            out.erase(0, front);
            out.erase(out.find_last_not_of(' ') + 1);
        }
    }
    in.finishItem();
    return true;
}

bool ItemReader::readInteger(i16& out, bool& overflow) {
    out = 0;
    overflow = false;
    ByteCursor in(data_, pos_);
    in.skipBlanks();
    if (in.peek() < 0) return false;
    std::string text;
    for (;;) {
        int c = in.peek();
        if (c < 0 || c == ' ' || c == ',' || c == '\r') break;
        if (text.size() >= MaxItemLength) break;
        in.take();
        text += static_cast<char>(c);
    }
    in.finishItem();
    double value = std::round(parseNumber(text));  // halves away from zero
    if (!(value >= -32768.0 && value <= 32767.0)) {
        overflow = true;
        return true;
    }
    out = static_cast<i16>(value);
    return true;
}

void openTextFile(Game& g, const std::string& name, std::string_view mode) {
    bool reading = mode == "i" || mode == "I";
    bool writing = mode == "o" || mode == "O";
    if (!reading && !writing) fail(g, "Bad file mode", "openTextFile");
    // Only one file is open at a time: a file still open is finished first,
    // so nothing written to it is lost.
    if (g.file.open) closeAllFiles(g);
    std::vector<std::uint8_t> data;
    if (reading) {
        FileStatus s = g.platform->readFile(name, data);
        if (s != FileStatus::Ok) failOnFile(g, "File not found", "openTextFile", name, fileProblem(g, s));
    } else {
        // The file is created now (as its temporary file), so a file that
        // cannot be written is reported here and not when it is closed.
        switch (FileStatus s = g.platform->prepareWrite(name)) {
            case FileStatus::Ok: break;
            case FileStatus::DiskFull: failOnFile(g, "Disk full", "openTextFile", name, fileProblem(g, s));
            default: failOnFile(g, "Too many files", "openTextFile", name, fileProblem(g, s));
        }
    }
    g.file.open = true;
    g.file.writing = writing;
    g.file.name = name;
    g.file.data = std::move(data);
    g.file.position = 0;
}

std::string readStringItem(Game& g) {
    needOpen(g, false, "readStringItem");
    ItemReader reader(fileView(g), g.file.position);
    std::string s;
    bool ok = reader.readString(s);
    g.file.position = reader.position();
    if (!ok) failOnFile(g, "Input past end", "readStringItem", g.file.name);
    return s;
}

i16 readIntegerItem(Game& g) {
    needOpen(g, false, "readIntegerItem");
    ItemReader reader(fileView(g), g.file.position);
    i16 n = 0;
    bool overflow = false;
    bool ok = reader.readInteger(n, overflow);
    g.file.position = reader.position();
    if (!ok) failOnFile(g, "Input past end", "readIntegerItem", g.file.name);
    if (overflow) failOnFile(g, "Overflow", "readIntegerItem", g.file.name);
    return n;
}

void writeStringLine(Game& g, std::string_view text) {
    needOpen(g, true, "writeStringLine");
    g.file.data.insert(g.file.data.end(), text.begin(), text.end());
    g.file.data.push_back('\r');
    g.file.data.push_back('\n');
}

void writeIntegerLine(Game& g, i16 n) { writeStringLine(g, numberToText(n) + " "); }

void closeAllFiles(Game& g) {
    if (!g.file.open) return;
    TextFile file = std::move(g.file);
    g.file = TextFile{};  // no file stays open, whatever happens below
    if (!file.writing) return;
    file.data.push_back(EndOfText);
    switch (FileStatus s = g.platform->writeFile(file.name, file.data)) {
        case FileStatus::Ok: return;
        case FileStatus::DiskFull: failOnFile(g, "Disk full", "closeAllFiles", file.name, fileProblem(g, s));
        default: failOnFile(g, "Too many files", "closeAllFiles", file.name, fileProblem(g, s));
    }
}

void chainTo(Game& g, const std::string& program) {
    if (program.empty()) fail(g, "Bad file number", "chainTo");
    std::string name = program;
    std::size_t base = name.find_last_of("/\\");
    base = base == std::string::npos ? 0 : base + 1;
    if (name.find('.', base) == std::string::npos) name += ".EXE";
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!g.platform->programExists(name)) failOnFile(g, "File not found", "chainTo", program);
    closeAllFiles(g);
    try {
        g.platform->chain(name);
    } catch (const UnstartableProgram& e) {
        // As the system's loader reports a damaged program: no place of the game.
        throw FatalError{"Error in EXE file", "", e.reason};
    }
    throw ProgramExit{0};  // chain() never comes back normally
}

}  // namespace mq
