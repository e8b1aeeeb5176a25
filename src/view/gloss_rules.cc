// The gloss rules, in the order they are applied: a Czech grammar term as the
// reference site writes it, and the Japanese that explains it. A new term is one
// more row; convert_cz_terms (cell_text_rules.cc) compiles and applies them.
#include "view/gloss_rules.h"

namespace view {
namespace {

// Constant data, so that the rules exist before any code runs.
constexpr GlossRule kRules[] = {
    {R"(\bjednotné\s+číslo\b)", "単数"},
    {R"(\bmnožné\s+číslo\b)", "複数"},
    {R"(\b1\.\s*pád\b)", "１格・主格"},
    {R"(\b2\.\s*pád\b)", "２格・生格"},
    {R"(\b3\.\s*pád\b)", "３格・与格"},
    {R"(\b4\.\s*pád\b)", "４格・対格"},
    {R"(\b5\.\s*pád\b)", "５格・呼格"},
    {R"(\b6\.\s*pád\b)", "６格・前置格"},
    {R"(\b7\.\s*pád\b)", "７格・造格"},
    {R"(\b1\.\s*osoba\b)", "1人称"},
    {R"(\b2\.\s*osoba\b)", "2人称"},
    {R"(\b3\.\s*osoba\b)", "3人称"},
    {R"(\brozkazovací\s+způsob\b)", "命令形"},
    {R"(\bpříčestí\s+činné\b)", "能動分詞・過去形"},
    {R"(\bpříčestí\s+trpné\b)", "受動分詞"},
    {R"(\bpřechodník\s+přítomný,\s*m\.)", "副動詞現在男性形"},
    {R"(\bpřechodník\s+přít\.,\s*m\.)", "副動詞現在男性形"},
    {R"(\bpřechodník\s+přítomný,\s*ž\.\s*\+\s*s\.)", "副動詞現在女性・中性形"},
    {R"(\bpřechodník\s+přít\.,\s*ž\.\s*\+\s*s\.)", "副動詞現在女性・中性形"},
    {R"(\bpřechodník\s+minulý,\s*m\.)", "副動詞過去男性形"},
    {R"(\bpřechodník\s+min\.,\s*m\.)", "副動詞過去男性形"},
    {R"(\bpřechodník\s+minulý,\s*ž\.\s*\+\s*s\.)", "副動詞過去女性・中性形"},
    {R"(\bpřechodník\s+min\.,\s*ž\.\s*\+\s*s\.)", "副動詞過去女性・中性形"},
    {R"(\bverbální\s+substantivum\b)", "動名詞"},
};

}  // namespace

constinit const std::span<const GlossRule> kGlossRules = kRules;

}  // namespace view
