// The play log's format: its version, its events and the fields each one
// carries, in the order they are written. The game's writers (through
// LogEvent in game/log.h) and the report's reader both take their names from
// here. Only the standard library below it, so that any layer can use it.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace mq {

// The log format the game writes; readers read newer ones as far as they
// know them. 2 numbers entries from 1 as the menu does and names the player
// and the game's settings.
constexpr int CurrentLogVersion = 2;

enum class Event { GameStart, LevelStart, Question, Capture, LevelEnd, GameOver, Chain, MenuPlay };

enum class Field {
    Time,  // "t": the game's clock in seconds, first on every line
    Event,
    LogVersion,
    Player,
    Date,
    ClockTime,
    Topic,
    Title,
    Skill,
    ChaserStyle,
    Lives,
    QuizMode,
    Seed,
    Account,
    AccountName,
    Level,
    Maze,
    Chasers,
    Prizes,
    Prize,
    LeftEntry,
    LeftWord,
    RightEntry,
    RightWord,
    Together,
    AnswerTogether,
    Correct,
    Points,
    OpenSeconds,
    Chaser,
    Bonus,
    Score,
    Place,
    Initials,
    Program,
};

constexpr std::string_view eventName(Event e) {
    switch (e) {
        case Event::GameStart: return "game_start";
        case Event::LevelStart: return "level_start";
        case Event::Question: return "question";
        case Event::Capture: return "capture";
        case Event::LevelEnd: return "level_end";
        case Event::GameOver: return "game_over";
        case Event::Chain: return "chain";
        case Event::MenuPlay: return "menuPlay";
    }
    return "";
}

constexpr std::string_view fieldName(Field f) {
    switch (f) {
        case Field::Time: return "t";
        case Field::Event: return "event";
        case Field::LogVersion: return "log_version";
        case Field::Player: return "player";
        case Field::Date: return "date";
        case Field::ClockTime: return "time";
        case Field::Topic: return "topic";
        case Field::Title: return "title";
        case Field::Skill: return "skill";
        case Field::ChaserStyle: return "chaser_style";
        case Field::Lives: return "lives";
        case Field::QuizMode: return "quiz_mode";
        case Field::Seed: return "seed";
        case Field::Account: return "account";
        case Field::AccountName: return "account_name";
        case Field::Level: return "level";
        case Field::Maze: return "maze";
        case Field::Chasers: return "chasers";
        case Field::Prizes: return "prizes";
        case Field::Prize: return "prize";
        case Field::LeftEntry: return "left_entry";
        case Field::LeftWord: return "left_word";
        case Field::RightEntry: return "right_entry";
        case Field::RightWord: return "right_word";
        case Field::Together: return "together";
        case Field::AnswerTogether: return "answer_together";
        case Field::Correct: return "correct";
        case Field::Points: return "points";
        case Field::OpenSeconds: return "open_seconds";
        case Field::Chaser: return "chaser";
        case Field::Bonus: return "bonus";
        case Field::Score: return "score";
        case Field::Place: return "place";
        case Field::Initials: return "initials";
        case Field::Program: return "program";
    }
    return "";
}

// What one event's line holds after "t" and "event", in the order written.
// An optional field may be left out (the seed of the default start state, the
// account outside a class folder); every other one is always there.
struct EventFields {
    Event event;
    std::initializer_list<Field> fields;
    std::initializer_list<Field> optional;
};

inline constexpr std::array<EventFields, 8> LogEvents{{
    {Event::GameStart,
     {Field::LogVersion, Field::Player, Field::Date, Field::ClockTime, Field::Topic, Field::Title, Field::Skill,
      Field::ChaserStyle, Field::Lives, Field::QuizMode, Field::Seed, Field::Account, Field::AccountName},
     {Field::Seed, Field::Account, Field::AccountName}},
    {Event::LevelStart, {Field::Level, Field::Maze, Field::Chasers, Field::Prizes}, {}},
    {Event::Question,
     {Field::Prize, Field::LeftEntry, Field::LeftWord, Field::RightEntry, Field::RightWord, Field::Together,
      Field::AnswerTogether, Field::Correct, Field::Points, Field::OpenSeconds},
     {}},
    {Event::Capture, {Field::Chaser, Field::Lives}, {}},
    {Event::LevelEnd, {Field::Level, Field::Bonus, Field::Score}, {}},
    {Event::GameOver, {Field::Score, Field::Place, Field::Initials}, {}},
    {Event::Chain, {Field::Program}, {}},
    {Event::MenuPlay, {Field::Program}, {}},
}};

}  // namespace mq
