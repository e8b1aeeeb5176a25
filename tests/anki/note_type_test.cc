#include "anki/note_type.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anki {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string nothing(const table::CardSource&) { return {}; }

// A note type of three versions: the key and the form from the first, the meaning
// from the second, the sound from the third.
const std::vector<table::CardField> kVersions = {
    {"キー", "key", "", table::CardFace::kNone, "", 1, nothing},
    {"語形", "form", "cs", table::CardFace::kForm, "", 1, nothing},
    {"意味", "meaning", "ja", table::CardFace::kRest, "／", 2, nothing},
    {"音声", "sound", "", table::CardFace::kForm, "", 3, nothing},
};

struct PlanCase {
  const char* name;
  std::vector<std::string> existing;
  FieldPlan::Kind kind;
  std::vector<std::string> missing;
};

class PlanFields : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanFields, AddsOnlyWhatLaterVersionsBrought) {
  const FieldPlan plan = plan_fields(GetParam().existing, kVersions);
  EXPECT_EQ(plan.kind, GetParam().kind);
  EXPECT_EQ(plan.missing, GetParam().missing);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PlanFields,
    ::testing::Values(
        PlanCase{"newest", {"キー", "語形", "意味", "音声"}, FieldPlan::kReady, {}},
        PlanCase{
            "newest_in_another_order", {"キー", "音声", "意味", "語形"}, FieldPlan::kReady, {}},
        PlanCase{"newest_and_the_learners_own",
                 {"キー", "語形", "意味", "音声", "メモ"},
                 FieldPlan::kReady,
                 {}},
        PlanCase{"first_version", {"キー", "語形"}, FieldPlan::kAddFields, {"意味", "音声"}},
        PlanCase{"second_version", {"キー", "語形", "意味"}, FieldPlan::kAddFields, {"音声"}},
        PlanCase{"second_version_and_the_learners_own",
                 {"キー", "語形", "意味", "メモ"},
                 FieldPlan::kAddFields,
                 {"音声"}},
        PlanCase{"a_first_field_removed", {"キー", "意味", "音声"}, FieldPlan::kChanged, {}},
        PlanCase{"a_second_field_removed_but_a_third_there",
                 {"キー", "語形", "音声"},
                 FieldPlan::kChanged,
                 {}},
        PlanCase{"a_field_renamed", {"キー", "単語", "意味", "音声"}, FieldPlan::kChanged, {}},
        PlanCase{"the_key_not_first", {"語形", "キー", "意味", "音声"}, FieldPlan::kChanged, {}},
        PlanCase{"no_fields", {}, FieldPlan::kChanged, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two templates: the form's face asks for the rest and the rest for the form; each
// field shows only when it has text, in its language; the key is on no card.
TEST(NoteType, TemplatesShowEachFaceAndNeverTheKey) {
  const std::vector<CardTemplate> templates = note_type_templates(table::card_fields());
  ASSERT_EQ(templates.size(), 2u);
  EXPECT_EQ(templates[0].name, "語形から");
  EXPECT_EQ(templates[1].name, "語形へ");
  const std::string form_field = "{{#語形}}<div class=\"form\" lang=\"cs\">{{語形}}</div>{{/語形}}";
  const std::string meaning_field =
      "{{#意味}}<div class=\"meaning\" lang=\"ja\">{{意味}}</div>{{/意味}}";
  EXPECT_THAT(templates[0].front, HasSubstr(form_field));
  EXPECT_THAT(templates[0].front, HasSubstr("{{音声}}"));
  EXPECT_THAT(templates[0].front, Not(HasSubstr("{{意味}}")));
  EXPECT_THAT(templates[0].back, HasSubstr("{{FrontSide}}"));
  EXPECT_THAT(templates[0].back, HasSubstr(meaning_field));
  EXPECT_THAT(templates[1].front, HasSubstr(meaning_field));
  EXPECT_THAT(templates[1].front, Not(HasSubstr("{{語形}}")));
  EXPECT_THAT(templates[1].front, Not(HasSubstr("{{発音}}"))) << "how a form is said gives it away";
  EXPECT_THAT(templates[1].back, HasSubstr(form_field));
  for (const CardTemplate& t : templates) {
    EXPECT_THAT(t.front + t.back, Not(HasSubstr("{{キー}}")));
  }
  EXPECT_EQ(note_type_fields(table::card_fields()).front(), "キー");
}

}  // namespace
}  // namespace anki
