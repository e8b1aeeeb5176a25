#include "app/install_advice.h"

namespace app {

std::string_view install_advice() {
  return "次を実行してください:\nsudo apt-get install libcurl4 libxml2";
}

}  // namespace app
