// The content rules' verdicts, and the settings' rules, which the menu and
// the content check both judge from the decoded settings.
#include "data/content_rules.h"

#include <array>
#include <cstddef>

namespace mq {

namespace {

// Keeps one verdict per rule in a table whose row number equals the rule's enumeration value, so
// ruleVerdict is a plain index and refuses() in the header reads through it. inOrder proves that
// layout at compile time. brokenSettingsRules only names the rules that a set of settings breaks;
// how serious each one is comes from the table.
constexpr std::array<RuleVerdict, 27> Rules{{
    {Rule::FileMissing, Verdict::Refuse, false},
    {Rule::FileLoads, Verdict::Refuse, true},
    {Rule::EditorSaved, Verdict::Refuse, false},
    {Rule::BankLength, Verdict::Refuse, false},
    {Rule::BankLonger, Verdict::Warn, false},
    {Rule::Figures, Verdict::Refuse, false},
    {Rule::Mazes, Verdict::Refuse, false},
    {Rule::SettingsLength, Verdict::Warn, false},
    {Rule::SkillKnown, Verdict::Warn, false},
    {Rule::LivesFitHeader, Verdict::Warn, false},
    {Rule::LivesShown, Verdict::Refuse, false},
    {Rule::ChaserStyle, Verdict::Refuse, false},
    {Rule::TopicNumber, Verdict::Refuse, false},
    {Rule::Colours, Verdict::Refuse, false},
    {Rule::PrizeCount, Verdict::Refuse, false},
    {Rule::TitlesRead, Verdict::Refuse, false},
    {Rule::TitleText, Verdict::Refuse, false},
    {Rule::ListRead, Verdict::Refuse, false},
    {Rule::QuizModeKnown, Verdict::Warn, false},
    {Rule::WordText, Verdict::Refuse, false},
    {Rule::WordEmpty, Verdict::Warn, false},
    // A word the enlarged letters paint outside the playfield is a topic the
    // game cannot show as meant.
    {Rule::LargeWords, Verdict::Refuse, false},
    {Rule::Pictures, Verdict::Refuse, false},
    {Rule::UnusedPicture, Verdict::Warn, false},
    {Rule::ItemsAfterList, Verdict::Warn, false},
    {Rule::ScoresMissing, Verdict::Refuse, false},
    {Rule::ScoresRead, Verdict::Refuse, false},
}};

constexpr bool inOrder() {
    for (std::size_t i = 0; i < Rules.size(); ++i)
        if (static_cast<std::size_t>(Rules[i].rule) != i) return false;
    // Ties the row count to the last enumerator: ScoresRead is 26, and 26 + 1 matches the 27 rows.
    // A rule added after ScoresRead must take its place in this line, or the check no longer
    // covers the whole enumeration.
    return static_cast<std::size_t>(Rule::ScoresRead) + 1 == Rules.size();
}
static_assert(inOrder(), "every rule once, in the order of the enumeration");

}  // namespace

std::span<const RuleVerdict> contentRules() { return Rules; }

// No bounds check: r must be an enumerator of Rule. The reference points into the constant table,
// so it stays valid for the whole run.
const RuleVerdict& ruleVerdict(Rule r) { return Rules[static_cast<std::size_t>(r)]; }

std::vector<Rule> brokenSettingsRules(const GameSettings& s) {
    std::vector<Rule> broken;
    if (s.skillLevel < 0 || s.skillLevel > 2) broken.push_back(Rule::SkillKnown);
    if (s.startLives < 1 || s.startLives > 9) broken.push_back(Rule::LivesFitHeader);
    // Overlaps the line above on purpose of range: 0 or 12 lives break only LivesFitHeader, a
    // warning, while -1 or 19 break both and so refuse.
    if (s.startLives < 0 || s.startLives > 18) broken.push_back(Rule::LivesShown);
    if (s.chaserStyle < 0 || s.chaserStyle > 255) broken.push_back(Rule::ChaserStyle);
    if (s.topicNumber < 0 || s.topicNumber >= TopicCount) broken.push_back(Rule::TopicNumber);
    // Both colour values share one rule, which is listed once even when both are out of range.
    if (s.backgroundColor < 0 || s.backgroundColor > 255 || s.paletteNumber < 0 || s.paletteNumber > 255)
        broken.push_back(Rule::Colours);
    if (s.prizeCount < -1 || s.prizeCount > 3) broken.push_back(Rule::PrizeCount);
    return broken;
}

}  // namespace mq
