#include "report/playlog.h"

#include <cstdlib>

#include "text/language.h"
#include "text/utf8.h"

namespace mq::report {

namespace {

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    std::optional<LogLine> object() {
        LogLine out;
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
                out[key] = std::move(v);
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
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }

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

    bool string(std::string& out) {
        if (!take('"')) return false;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 32) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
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

    bool number(double& out) {
        const std::size_t start = i_;
        take('-');
        while (i_ < s_.size() && std::string_view("0123456789.eE+-").find(s_[i_]) != std::string_view::npos) ++i_;
        const std::string text(s_.substr(start, i_ - start));
        if (text.empty() || text == "-") return false;
        char* end = nullptr;
        out = std::strtod(text.c_str(), &end);
        return end == text.c_str() + text.size();
    }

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
    std::size_t i_ = 0;
};

const LogValue* field(const LogLine& line, std::string_view name) {
    auto it = line.find(name);
    return it == line.end() ? nullptr : &it->second;
}

std::string text(const LogLine& line, std::string_view name) {
    const LogValue* v = field(line, name);
    return v && v->kind == LogValue::Kind::String ? v->text : std::string();
}

// A whole number of the line, `missing` when there is none (or it is out of range).
int integer(const LogLine& line, std::string_view name, int missing) {
    const LogValue* v = field(line, name);
    if (!v || v->kind != LogValue::Kind::Number || !(v->number > -1e9 && v->number < 1e9)) return missing;
    return static_cast<int>(v->number);
}

bool truth(const LogLine& line, std::string_view name) {
    const LogValue* v = field(line, name);
    return v && v->kind == LogValue::Kind::Bool && v->boolean;
}

}  // namespace

std::optional<LogLine> parseLogLine(std::string_view text) { return Parser(text).object(); }

bool isLogFileName(std::string_view name) {
    return !name.starts_with(".") && (name.ends_with(".jsonl") || name.ends_with(".log"));
}

void readPlayLog(std::string_view all, const std::string& source, LogRead& into) {
    GameRecord* game = nullptr;
    std::size_t pos = 0;
    int number = 0;
    while (pos < all.size()) {
        std::size_t end = all.find('\n', pos);
        const bool cut = end == std::string_view::npos;
        if (cut) end = all.size();
        std::string_view lineText = all.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!lineText.empty() && lineText.back() == '\r') lineText.remove_suffix(1);
        if (lineText.find_first_not_of(" \t") == std::string_view::npos) continue;
        std::optional<LogLine> line = parseLogLine(lineText);
        const std::string event = line ? text(*line, "event") : std::string();
        const LogValue* t = line ? field(*line, "t") : nullptr;
        if (!line || event.empty() || !t || t->kind != LogValue::Kind::Number) {
            into.notes.push_back(fill(tr(cut && line == std::nullopt ? N_("{1}:{2}: the last line is cut short, left out")
                                                                     : N_("{1}:{2}: not a play log line, left out")),
                                      {source, std::to_string(number)}));
            continue;
        }
        const double seconds = t->number;
        if (event == "game_start") {
            GameRecord r;
            r.source = source;
            r.logVersion = integer(*line, "log_version", 1);
            if (r.logVersion > CurrentLogVersion && (into.games.empty() || into.games.back().source != source ||
                                                     into.games.back().logVersion != r.logVersion))
                into.notes.push_back(fill(tr("{1}:{2}: written by a newer version (log {3}), read as far as this version knows it"),
                                          {source, std::to_string(number), std::to_string(r.logVersion)}));
            r.player = text(*line, "player");
            r.date = text(*line, "date");
            r.time = text(*line, "time");
            r.topic = integer(*line, "topic", -1);
            r.title = text(*line, "title");
            r.skill = integer(*line, "skill", -1);
            r.chaserStyle = integer(*line, "chaser_style", -1);
            r.lives = integer(*line, "lives", -1);
            r.quizMode = integer(*line, "quiz_mode", -1);
            r.startSeconds = r.lastSeconds = seconds;
            into.games.push_back(std::move(r));
            game = &into.games.back();
            continue;
        }
        if (!game) continue;  // the menu's own lines, or a log without its start
        // Play time ends with the game: "Play again (Y/N)?" is not play.
        if (!game->ended) game->lastSeconds = seconds;
        if (event == "question") {
            // The first logs numbered entries from 0.
            const int shift = game->logVersion < 2 ? 1 : 0;
            Question q;
            q.leftEntry = integer(*line, "left_entry", -1) + shift;
            q.rightEntry = integer(*line, "right_entry", -1) + shift;
            q.leftWord = text(*line, "left_word");
            q.rightWord = text(*line, "right_word");
            q.together = truth(*line, "together");
            q.correct = truth(*line, "correct");
            game->score += integer(*line, "points", 0);
            game->questions.push_back(std::move(q));
        } else if (event == "level_end") {
            game->score = integer(*line, "score", game->score);
        } else if (event == "game_over") {
            game->score = integer(*line, "score", game->score);
            game->ended = true;
        }
    }
}

}  // namespace mq::report
