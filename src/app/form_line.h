// The line under the lemma line: which form was typed, and the noun's gender in
// Japanese. Pure; no toolkit.
#pragma once

#include <string>
#include <string_view>

namespace app {

// A gender as the site writes it, in Japanese: "m. živ." -> "男性名詞・活動体",
// "m. neživ." -> "男性名詞・不活動体", "ž." -> "女性名詞", "s." -> "中性名詞", "pomn."
// (plural only) -> "複数形のみの名詞", and beside a gender ("ž., pomn.") ->
// "女性名詞・複数形のみ". Spaces are normalised first; a value with any other part
// comes back as the site wrote it; "" stays "".
std::string gender_name(std::string_view site_gender);

// The which-form text and the gender's name, separated by an ideographic space; either
// may be missing; "" when both are.
std::string form_line(std::string_view which_form, std::string_view site_gender);

}  // namespace app
