#include "app/install_advice.h"

namespace app {

// The libraries are DLLs of the zip, beside czech-tables.exe: one missing or
// damaged means the folder is incomplete, and no command installs them.
std::string_view install_advice() {
  return "zip ファイルを新しいフォルダーにもう一度すべて展開し、そこにある czech-tables.exe "
         "を起動してください。";
}

}  // namespace app
