// Copying the shown table through the real window: the right-click menu on the
// table and Ctrl+Shift+C put it on the system clipboard as tab-separated rows, the
// menu's second item as flashcards, a line per form and direction; the status line
// confirms each copy for 1200 ms. Ctrl+C still copies the double-clicked word.
#include "selection_tools.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

constexpr const char* kPotokTsv =
    "pád\tjednotné číslo(単数)\tmnožné číslo(複数)\n"
    "1. pád(１格・主格)\tpotok\tpotoky\n"
    "2. pád(２格・生格)\tpotoka\tpotoků\n"
    "3. pád(３格・与格)\tpotoku\tpotokům\n"
    "4. pád(４格・対格)\tpotok\tpotoky\n"
    "5. pád(５格・呼格)\tpotoku\tpotoky\n"
    "6. pád(６格・前置格)\tpotoku, potoce\tpotocích\n"
    "7. pád(７格・造格)\tpotokem\tpotoky\n";

// One card per distinct form, its places merged, each in both directions.
constexpr const char* kPotokCards =
    "potok [ˈpotok]\t"
    "potok：単数 １格・主格／４格・対格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：単数 １格・主格／４格・対格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potok [ˈpotok]\n"
    "potoky [ˈpotokɪ]\t"
    "potok：複数 "
    "１格・主格／４格・対格／５格・呼格／７格・造格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：複数 "
    "１格・主格／４格・対格／５格・呼格／７格・造格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potoky [ˈpotokɪ]\n"
    "potoka [ˈpotoka]\t"
    "potok：単数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：単数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potoka [ˈpotoka]\n"
    "potoků [ˈpotokuː]\t"
    "potok：複数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：複数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potoků [ˈpotokuː]\n"
    "potoku [ˈpotoku]\t"
    "potok：単数 ３格・与格／５格・呼格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：単数 ３格・与格／５格・呼格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potoku [ˈpotoku]\n"
    "potokům [ˈpotokuːm]\t"
    "potok：複数 ３格・与格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：複数 ３格・与格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potokům [ˈpotokuːm]\n"
    "potoku, potoce [ˈpotoku], [ˈpotot͡sɛ]\t"
    "potok：単数 ６格・前置格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：単数 ６格・前置格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potoku, potoce [ˈpotoku], [ˈpotot͡sɛ]\n"
    "potocích [ˈpotot͡siːx]\t"
    "potok：複数 ６格・前置格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：複数 ６格・前置格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potocích [ˈpotot͡siːx]\n"
    "potokem [ˈpotokɛm]\t"
    "potok：単数 ７格・造格／男性名詞・不活動体／型：hrad（硬変化）\n"
    "potok：単数 ７格・造格／男性名詞・不活動体／型：hrad（硬変化）\t"
    "potokem [ˈpotokɛm]\n";

class TableCopyWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    serve_words({{"potoka", "noun_potok.html"}, {"patří", "verb_patrit.html"}});
  }

  std::string clipboard() {
    ClipboardRead clip = read_system_clipboard(*tk);
    return clip.ok ? clip.data : "(unreadable)";
  }
  bool menu_shown() {
    return tk->exists(app::Widgets::kTableMenu) &&
           tk->call({"winfo", "ismapped", app::Widgets::kTableMenu}) == "1";
  }

  // A right click in the middle of `widget`, at its place on the screen.
  void right_click(const std::string& widget) {
    tk->update();
    const int x = std::stoi(tk->call({"winfo", "width", widget})) / 2;
    const int y = std::stoi(tk->call({"winfo", "height", widget})) / 2;
    const int rx = std::stoi(tk->call({"winfo", "rootx", widget})) + x;
    const int ry = std::stoi(tk->call({"winfo", "rooty", widget})) + y;
    tk->call({"event", "generate", widget, "<ButtonPress-3>", "-x", x, "-y", y, "-rootx", rx,
              "-rooty", ry});
    tk->call({"event", "generate", widget, "<ButtonRelease-3>", "-x", x, "-y", y, "-rootx", rx,
              "-rooty", ry});
    pump_while_not(
        *tk, [&] { return menu_shown(); }, milliseconds(2000));
  }

  // The pointer moved onto item `index` of the posted menu and the button released
  // there, as a user picks an item.
  void pick_menu_item(int index) {
    const std::string menu = app::Widgets::kTableMenu;
    const int y = std::stoi(tk->call({menu, "yposition", index})) + 4;
    tk->call({"event", "generate", menu, "<Enter>", "-x", 10, "-y", y});
    tk->call({"event", "generate", menu, "<Motion>", "-x", 10, "-y", y});
    tk->call({"event", "generate", menu, "<ButtonRelease-1>", "-x", 10, "-y", y});
    tk->update();
  }

  void press_ctrl_shift_c(const std::string& widget) { press_with(widget, "Control-Shift", "C"); }
};

TEST_F(TableCopyWindowTest, TheMenuOffersBothCopiesOnEveryCell) {
  look_up("potoka");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  const std::string menu = app::Widgets::kTableMenu;
  ASSERT_EQ(tk->call({menu, "index", "end"}), "2");
  EXPECT_EQ(tk->call({menu, "entrycget", 0, "-label"}), "表をコピー（タブ区切り）");
  EXPECT_EQ(tk->call({menu, "entrycget", 0, "-accelerator"}), "Ctrl+Shift+C");
  EXPECT_EQ(tk->call({menu, "entrycget", 1, "-label"}), "単語カード用にコピー（語形ごと・両方向）");
  EXPECT_EQ(tk->call({menu, "entrycget", 2, "-label"}), "Ankiに追加");

  for (const std::string& where : {window->grid().cells().at(0), window->grid().cells().at(5)}) {
    right_click(where);
    EXPECT_TRUE(menu_shown()) << where;
    tk->call({"event", "generate", menu, "<KeyPress-Escape>"});  // closed without a pick
    tk->update();
    EXPECT_FALSE(menu_shown());
  }
}

struct MenuCase {
  const char* name;
  int item;
  const char* copied;
  const char* status;
};

class MenuCopy : public TableCopyWindowTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuCopy, PutsTheTableOnTheClipboardAndConfirmsIt) {
  look_up("potoka");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  right_click(window->grid().cells().at(7));
  ASSERT_TRUE(menu_shown());

  pick_menu_item(GetParam().item);

  EXPECT_FALSE(menu_shown());
  EXPECT_EQ(clipboard(), GetParam().copied);
  EXPECT_EQ(status(), GetParam().status);
  EXPECT_TRUE(pump_while_not(
      *tk, [&] { return status().empty(); }, milliseconds(2500)));
  EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(Items, MenuCopy,
                         ::testing::Values(MenuCase{"table_as_tab_separated_rows", 0, kPotokTsv,
                                                    "コピーしました: 表（8行）"},
                                           MenuCase{"a_card_per_form", 1, kPotokCards,
                                                    "コピーしました: 単語カード用（9語形、18行）"}),
                         CaseName());

TEST_F(TableCopyWindowTest, FlashcardsOfAVerbNamePersonAndNumber) {
  look_up("patří");
  right_click(window->grid().cells().at(4));
  pick_menu_item(1);
  const std::string cards = clipboard();
  EXPECT_EQ(cards.substr(0, cards.find('\n', cards.find('\n') + 1) + 1),
            "patřím [ˈpatr̝̊iːm]\tpatřit：1人称 単数／型：prosí（í型）\n"
            "patřit：1人称 単数／型：prosí（í型）\tpatřím [ˈpatr̝̊iːm]\n");
  // One card for the form of both numbers, both ways, and how it is said.
  EXPECT_NE(cards.find("\npatří [ˈpatr̝̊iː]\tpatřit：3人称 単数／複数／型：prosí（í型）\n"
                       "patřit：3人称 単数／複数／型：prosí（í型）\tpatří [ˈpatr̝̊iː]\n"),
            std::string::npos);
  // Empty cells are skipped: the transgressives and the verbal noun have one form,
  // and no number.
  EXPECT_EQ(cards.find("\t\t"), std::string::npos);
  EXPECT_NE(cards.find("\npatření [ˈpatr̝̊ɛɲiː]\tpatřit：動名詞／型：prosí（í型）\n"),
            std::string::npos);
}

TEST_F(TableCopyWindowTest, CtrlShiftCCopiesTheTableAndCtrlCTheWord) {
  look_up("potoka");
  ASSERT_EQ(window->grid().cells().size(), 24u);
  const std::string cell = window->grid().cells().at(7);
  double_click(*tk, cell, "1.2");
  ASSERT_EQ(window->selection().current_selection(), "potoka");

  for (const std::string& from : {std::string(app::Widgets::kEntry), cell}) {
    preset_clipboard("předtím");
    press_ctrl_shift_c(from);
    EXPECT_EQ(clipboard(), kPotokTsv) << from;
    EXPECT_EQ(status(), "コピーしました: 表（8行）") << from;
  }

  press_ctrl_c(*tk, ".");
  EXPECT_EQ(clipboard(), "potoka");
  EXPECT_EQ(status(), "コピーしました: potoka");
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(TableCopyWindowTest, WithoutATableNothingIsCopied) {
  preset_clipboard("předtím");
  press_ctrl_shift_c(app::Widgets::kEntry);  // at start
  EXPECT_EQ(clipboard(), "předtím");
  EXPECT_EQ(status(), "");

  look_up("potoka");
  look_up("pes");  // nothing found: the table goes
  ASSERT_EQ(dialogs.size(), 1u);
  ASSERT_TRUE(window->grid().cells().empty());
  press_ctrl_shift_c(app::Widgets::kEntry);
  right_click(app::Widgets::kTableFrame);  // the empty table area offers no menu
  EXPECT_FALSE(menu_shown());
  EXPECT_EQ(clipboard(), "předtím");
  EXPECT_EQ(status(), "");
}

}  // namespace
}  // namespace czt_test
