/*
 * Turns the text of a play log into game records and questions and hands them to a sink. The text
 * may arrive in pieces cut anywhere: the reader joins them into lines, parses each line as one
 * JSON object, checks its event and time, and applies it to the game open at that moment. A
 * question goes to the sink as soon as its line is read, while its game goes there when the next
 * game starts or the log is finished. The caller therefore has to finish the reader after the last
 * piece, or the last unended line and the last game are not delivered. Lines that cannot be used
 * are reported as notes, and reading goes on.
 */
#include "report/playlog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "text/language.h"
#include "text/utf8.h"

namespace mq::report {

namespace {

// Reads one line by recursive descent, moving forward through a view of the caller's text, which
// must outlive the parser. After a failure the position and any partly filled output stay where
// they were, so a failed step has to fail the whole line.
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // Fields are kept in the order written, duplicates included. After a comma the loop demands
    // another key, so {"a":1,} is refused, and so is anything but blanks after the closing brace.
    std::optional<LogLine> object() {
        LogLine out;
        out.fields.reserve(16);  // a game's line has at most a dozen fields
        skipBlanks();
        if (!take('{')) return std::nullopt;
        skipBlanks();
        if (!take('}')) {
            for (;;) {
                skipBlanks();
                std::string key;
                if (!string(key)) return std::nullopt;
                skipBlanks();
                if (!take(':')) return std::nullopt;
                LogValue v;
                if (!value(v, 0)) return std::nullopt;
                out.fields.emplace_back(std::move(key), std::move(v));
                skipBlanks();
                if (take('}')) break;
                if (!take(',')) return std::nullopt;
            }
        }
        skipBlanks();
        if (i_ != s_.size()) return std::nullopt;
        return out;
    }

private:
    // Bounds the recursion of value(), so a line of thousands of opening brackets cannot exhaust
    // the stack. A field's own value has depth 0, so 33 nested arrays are still read and a 34th
    // fails.
    static constexpr int MaxDepth = 32;

    bool take(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void skipBlanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    }
    // A remainder shorter than w simply compares unequal. What follows the word is not looked at:
    // in "truex" the caller refuses the x, since it expects a comma or a closing bracket.
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }

    // Each digit shifts the earlier ones up by four bits: "00e9" gives 0xE9. The length is checked
    // first, so the loop can read four characters without testing for the end.
    bool hex4(unsigned& code) {
        if (i_ + 4 > s_.size()) return false;
        code = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = s_[i_++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        return true;
    }

    // Appends the decoded text to out. Bytes from 32 up are copied unchecked, including those of
    // UTF-8 sequences; the cast to unsigned char keeps bytes above 127 from counting as control
    // characters where char is signed.
    bool string(std::string& out) {
        if (!take('"')) return false;
        while (i_ < s_.size()) {
            // The plain characters up to the next quote or escape at once.
            const std::size_t plain = i_;
            while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\\' && static_cast<unsigned char>(s_[i_]) >= 32) ++i_;
            out.append(s_.substr(plain, i_ - plain));
            if (i_ >= s_.size()) return false;
            const char c = s_[i_++];
            if (c == '"') return true;
            if (c != '\\') return false;  // a control character
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
                case '"':
                case '\\':
                case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = 0;
                    if (!hex4(code)) return false;
                    if (code >= 0xD800 && code < 0xDC00) {
                        unsigned low = 0;
                        if (!word("\\u") || !hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code < 0xE000) {
                        return false;
                    }
                    appendUtf8(out, static_cast<char32_t>(code));
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    // The digits from here on: how many.
    std::size_t digits() {
        const std::size_t from = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
        return i_ - from;
    }

    // A number as JSON writes it, -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?:
    // no "+1", ".5", "1." or "01" (a leading zero ends the number, and what
    // follows is no part of the line's syntax), nor one too large for a
    // double.
    bool number(double& out) {
        const std::size_t start = i_;
        take('-');
        if (!take('0') && digits() == 0) return false;
        if (take('.') && digits() == 0) return false;
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            if (digits() == 0) return false;
        }
        // strtod reads up to a terminating null, which a view into the middle of a line does not
        // have, so it gets a copy of just the number.
        const std::string text(s_.substr(start, i_ - start));
        char* end = nullptr;
        out = std::strtod(text.c_str(), &end);
        return end == text.c_str() + text.size() && std::isfinite(out);
    }

    // The first character decides the kind; whatever matches no other kind is tried as a number,
    // which refuses it if it is none.
    bool value(LogValue& v, int depth) {
        skipBlanks();
        if (i_ >= s_.size() || depth > MaxDepth) return false;
        const char c = s_[i_];
        if (c == '"') {
            v.kind = LogValue::Kind::String;
            return string(v.text);
        }
        if (c == 't' || c == 'f') {
            v.kind = LogValue::Kind::Bool;
            v.boolean = c == 't';
            return word(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            v.kind = LogValue::Kind::Null;
            return word("null");
        }
        if (c == '[' || c == '{') {
            // Nested arrays and objects are parsed to check their syntax and find their end, but
            // their contents are dropped. The typed getters below then treat such a field as
            // missing.
            v.kind = LogValue::Kind::Other;
            const char close = c == '[' ? ']' : '}';
            ++i_;
            skipBlanks();
            if (take(close)) return true;
            for (;;) {
                if (c == '{') {
                    std::string key;
                    skipBlanks();
                    if (!string(key)) return false;
                    skipBlanks();
                    if (!take(':')) return false;
                }
                LogValue inner;
                if (!value(inner, depth + 1)) return false;
                skipBlanks();
                if (take(close)) return true;
                if (!take(',')) return false;
            }
        }
        v.kind = LogValue::Kind::Number;
        return number(v.number);
    }

    std::string_view s_;
    // Never passes s_.size(): each advance is preceded by a bounds check or a successful match.
    // The substr calls rely on this, as they would throw on a position beyond the end.
    std::size_t i_ = 0;
};

const LogValue* field(const LogLine& line, Field name) { return line.find(fieldName(name)); }

// A missing field and one of another kind both give an empty string.
std::string text(const LogLine& line, Field name) {
    const LogValue* v = field(line, name);
    return v && v->kind == LogValue::Kind::String ? v->text : std::string();
}

// A whole number of the line, `missing` when there is none (or it is out of range).
int integer(const LogLine& line, Field name, int missing) {
    const LogValue* v = field(line, name);
    // The range test comes before the cast because converting a double that does not fit an int is
    // undefined. A fraction is cut off towards zero, so 2.7 reads as 2.
    if (!v || v->kind != LogValue::Kind::Number || !(v->number > -1e9 && v->number < 1e9)) return missing;
    return static_cast<int>(v->number);
}

// A whole number of a score or points; `missing` when there is none or it is
// beyond any score a game can reach.
std::int64_t bigInteger(const LogLine& line, Field name, std::int64_t missing) {
    const LogValue* v = field(line, name);
    // Whole numbers below 1e15 are held exactly by a double, whose limit for that is 2^53, about
    // 9e15, so the cast loses nothing of them.
    if (!v || v->kind != LogValue::Kind::Number || !(v->number > -1e15 && v->number < 1e15)) return missing;
    return static_cast<std::int64_t>(v->number);
}

// A game's clock ("t") runs from the start of its program: a day at most.
constexpr double MaxSeconds = 24.0 * 60 * 60;

bool truth(const LogLine& line, Field name) {
    const LogValue* v = field(line, name);
    return v && v->kind == LogValue::Kind::Bool && v->boolean;
}

}  // namespace

// With a start at 2 s, a last line at 100 s and 30 s idle, 68 s were played. The idle time comes
// from a field of its own and can exceed the span between the clocks, hence the floor of 0.
double GameRecord::playedSeconds() const { return std::max(0.0, lastSeconds - startSeconds - idleSeconds); }

// Searches from the back, so the last of several fields with one name wins: {"a":1,"a":2} gives 2.
// The pointer is into this line's fields and ends with them.
const LogValue* LogLine::find(std::string_view name) const {
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->first == name) return &it->second;
    return nullptr;
}

// For fields the caller knows to be there: a missing one throws instead of giving null.
const LogValue& LogLine::at(std::string_view name) const {
    const LogValue* v = find(name);
    if (!v) throw std::out_of_range("no field " + std::string(name));
    return *v;
}

std::optional<LogLine> parseLogLine(std::string_view text) { return Parser(text).object(); }

// The comparison is case-sensitive, and names starting with a dot are refused whatever their
// ending.
bool isLogFileName(std::string_view name) {
    return !name.starts_with(".") && (name.ends_with(".jsonl") || name.ends_with(".log"));
}

// Names the line counted last, so number_ has to be raised before a problem with a line is noted.
void PlayLogReader::note(const std::string& why) {
    sink_.note(fill(tr("{1}:{2}: {3}"), {source_, std::to_string(number_), why}));
}

// A line split over pieces waits in partial_ until its newline comes; a line lying whole within
// one piece is parsed in place without a copy. MaxLine bounds what is held, however long a line
// without a newline grows.
void PlayLogReader::feed(std::string_view piece) {
    while (!piece.empty()) {
        const std::size_t end = piece.find('\n');
        const std::string_view head = piece.substr(0, end);
        if (end == std::string_view::npos) {
            // The line goes on in the next piece.
            if (!overlong_ && partial_.size() + head.size() > MaxLine) {
                // From here the line is skipped up to its newline, where it is counted and noted
                // once.
                overlong_ = true;
                partial_.clear();
            }
            if (!overlong_) partial_.append(head);
            return;
        }
        piece.remove_prefix(end + 1);
        // Tested again here because the last piece of a line can be what takes it over the limit.
        // A line of exactly MaxLine bytes is still read.
        if (overlong_ || partial_.size() + head.size() > MaxLine) {
            ++number_;
            note(fill(tr("a line longer than {1} bytes, left out"), {std::to_string(MaxLine)}));
        } else if (partial_.empty()) {
            line(head, false);
        } else {
            partial_.append(head);
            line(partial_, false);
        }
        // Must come after the call above, which reads the line through a view of partial_.
        partial_.clear();
        overlong_ = false;
    }
}

// A last line without a newline is still read if it is complete; the cut flag changes only the
// message when it is not. The game is closed after that line, which may still belong to it.
void PlayLogReader::finish() {
    if (overlong_) {
        ++number_;
        note(fill(tr("a line longer than {1} bytes, left out"), {std::to_string(MaxLine)}));
    } else if (!partial_.empty()) {
        line(partial_, true);
    }
    partial_.clear();
    overlong_ = false;
    endGame();
}

// Does nothing when no game is open. A game whose log stops without a game-over line is handed on
// too, with what was read so far.
void PlayLogReader::endGame() {
    if (game_) sink_.game(*game_);
    game_.reset();
}

void PlayLogReader::line(std::string_view text, bool cut) {
    // Counted before any test, so blank and refused lines count too and the numbers in notes match
    // the lines of the log.
    ++number_;
    // Lines are cut at '\n', so a log with Windows line ends leaves a '\r' here.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.find_first_not_of(" \t") == std::string_view::npos) return;
    std::optional<LogLine> parsed = parseLogLine(text);
    if (!parsed) {
        // The cut-off rest of a line with a whole line after it (a game that
        // stopped mid-line, then another that wrote to the same log).
        static const std::string lineStart = "{\"" + std::string(fieldName(Field::Time)) + "\":";
        // The search starts at 1 because the text from position 0 has just failed to parse. In
        // {"t":5,"x{"t":0,"y":1} it finds the second brace, and the object from there on is read
        // as the line.
        const std::size_t next = text.find(lineStart, 1);
        if (next != std::string_view::npos) parsed = parseLogLine(text.substr(next));
        if (!parsed) {
            note(tr(cut ? N_("the last line is cut short, left out") : N_("not a play log line, left out")));
            return;
        }
        note(tr("the start of the line is cut short, left out"));
    }
    const LogValue* event = field(*parsed, Field::Event);
    const LogValue* t = field(*parsed, Field::Time);
    if (!event || event->kind != LogValue::Kind::String || event->text.empty() || !t ||
        t->kind != LogValue::Kind::Number) {
        note(tr("not a play log line, left out"));
        return;
    }
    // Written as a negated range, so that a value that compares false with everything would be
    // refused as well.
    if (!(t->number >= 0 && t->number <= MaxSeconds)) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", t->number);
        note(fill(tr("a time of {1} s, which no game reaches, left out"), {shown}));
        return;
    }
    logLine(*parsed, event->text, t->number);
}

void PlayLogReader::logLine(const LogLine& line, std::string_view event, double seconds) {
    if (event == eventName(Event::GameStart)) {
        // The previous game has to reach the sink first, since emplace destroys the record it
        // replaces.
        endGame();
        GameRecord& r = game_.emplace();
        r.source = source_;
        r.logVersion = integer(line, Field::LogVersion, 1);
        if (r.logVersion > CurrentLogVersion && newerNoted_ != r.logVersion) {
            // Remembered across games, so a log with many games of one newer version gets a single
            // note.
            newerNoted_ = r.logVersion;
            note(fill(tr("written by a newer version (log {1}), read as far as this version knows it"),
                      {std::to_string(r.logVersion)}));
        }
        r.player = text(line, Field::Player);
        r.account = text(line, Field::Account);
        r.accountName = text(line, Field::AccountName);
        r.date = text(line, Field::Date);
        r.time = text(line, Field::ClockTime);
        r.topic = integer(line, Field::Topic, -1);
        r.title = text(line, Field::Title);
        r.skill = integer(line, Field::Skill, -1);
        r.chaserStyle = integer(line, Field::ChaserStyle, -1);
        r.lives = integer(line, Field::Lives, -1);
        r.quizMode = integer(line, Field::QuizMode, -1);
        // Both clocks start at this line, so a game with no later lines has played 0 seconds.
        r.startSeconds = r.lastSeconds = seconds;
        return;
    }
    if (!game_) return;  // the menu's own lines, or a log without its start
    // Taking the larger time in the next step means that a line with an earlier clock does not
    // move the end of play back.
    GameRecord& game = *game_;
    // Play time ends with the game: "Play again (Y/N)?" is not play.
    if (!game.ended) game.lastSeconds = std::max(game.lastSeconds, seconds);
    if (event == eventName(Event::Question)) {
        // The first logs numbered entries from 0.
        const int shift = game.logVersion < 2 ? 1 : 0;
        // The shift brings old logs to the later numbering: entry 0 of a version 1 log becomes 1.
        Question q;
        q.leftEntry = integer(line, Field::LeftEntry, -1) + shift;
        q.rightEntry = integer(line, Field::RightEntry, -1) + shift;
        q.leftWord = text(line, Field::LeftWord);
        q.rightWord = text(line, Field::RightWord);
        q.together = truth(line, Field::Together);
        q.correct = truth(line, Field::Correct);
        q.seconds = seconds;
        const LogValue* open = field(line, Field::OpenSeconds);
        if (open && open->kind == LogValue::Kind::Number && open->number >= 0 && open->number <= MaxSeconds) {
            q.openSeconds = open->number;
            // Only the part of the open time above the cap counts as idle: a question open 20 s
            // longer than QuestionShareCap adds 20 s, which playedSeconds later takes off.
            game.idleSeconds += std::max(0.0, q.openSeconds - QuestionShareCap);
        }
        game.score += bigInteger(line, Field::Points, 0);
        // Sent after the updates, so the sink sees the game with this question's points and idle
        // time already in it.
        sink_.question(game, q);
    } else if (event == eventName(Event::LevelEnd)) {
        // The logged total replaces the sum of the points so far; without a usable one the sum
        // stands.
        game.score = bigInteger(line, Field::Score, game.score);
    } else if (event == eventName(Event::GameOver)) {
        game.score = bigInteger(line, Field::Score, game.score);
        // Set after this line's own time was counted, so play lasts up to the game-over line. The
        // game stays open until the next start or the end of the log.
        game.ended = true;
    }
}

// For a log held in memory whole: one piece, then the finish, so all its games have reached the
// sink on return.
void readPlayLog(std::string_view text, const std::string& source, GameSink& sink) {
    PlayLogReader reader(source, sink);
    reader.feed(text);
    reader.finish();
}

}  // namespace mq::report
