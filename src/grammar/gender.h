// A noun's gender, as Czech grammar tells them apart: masculine animate and
// inanimate, masculine where the page does not say which, feminine and neuter.
// The site's abbreviations for them are read in reader/gender.h; their Japanese
// names are the window's (app/form_line.h). The model words (model_terms.h) say
// which gender each noun model is of. Constant data only.
#pragma once

namespace grammar {

enum class Gender {
  kMasculineAnimate,
  kMasculineInanimate,
  kMasculine,  // animate or inanimate, not said which
  kFeminine,
  kNeuter,
};

}  // namespace grammar
