/*
 * Checks the file names DialogPictures gives, through a table of snapshot names with their
 * expected files and through a run of 120 dialogs whose longer prefix leaves less room. Helpers
 * build dialogs whose snapshots have names only, put them in a log in order, and keep just the
 * names of the pictures.
 */
#include "app/dialog_pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kavro::app {
namespace {

// Title and size are fixed and each snapshot has no items, so only the names differ between cases.
host::DialogRecord DialogWithSnapshots(const std::vector<std::string> &names) {
  host::DialogRecord dialog;
  dialog.title = "Options";
  dialog.width = 100;
  dialog.height = 50;
  for (const std::string &name : names) dialog.snapshots.push_back({name, {}});
  return dialog;
}

// Dialogs are added in order, so the k-th one's files start with "dialog-k-".
std::vector<std::string> FileNames(const std::vector<host::DialogRecord> &dialogs) {
  host::DialogLog log;
  for (const host::DialogRecord &dialog : dialogs) log.Add(dialog);
  std::vector<std::string> names;
  for (const DialogPicture &picture : DialogPictures(log)) names.push_back(picture.fileName);
  return names;
}

std::string Repeated(const std::string &text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

struct NamingCase {
  const char *name;
  std::vector<std::string> snapshots;
  std::vector<std::string> files;  // the snapshots' files, then the closing state's
};

// Makes a failing case print its name rather than its vectors.
void PrintTo(const NamingCase &c, std::ostream *out) { *out << c.name; }

class DialogPictureNamesTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(DialogPictureNamesTest, AreReadableUniqueAndShortEnough) {
  EXPECT_EQ(FileNames({DialogWithSnapshots(GetParam().snapshots)}), GetParam().files);
}

// "dialog-1-" and ".svg" leave 242 bytes of a 255-byte name to the snapshot.
const std::string k300(300, 'a');

// In "long_name_twice" the repeat needs room for "-2", so 242 'a's become 240; in
// "multibyte_letters" each non-ASCII byte run turns into one dash, the 242-byte cut ends on a
// dash, and dropping it leaves 241 bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, DialogPictureNamesTest,
    ::testing::Values(
        NamingCase{
            "short_names_kept",
            {"Tool page", "Settings page!", "Settings page", "closed", "*** "},
            {"dialog-1-tool-page.svg", "dialog-1-settings-page.svg", "dialog-1-settings-page-2.svg",
             "dialog-1-closed-2.svg", "dialog-1-snapshot.svg", "dialog-1-closed.svg"}},
        NamingCase{"long_name_cut",
                   {k300},
                   {"dialog-1-" + std::string(242, 'a') + ".svg", "dialog-1-closed.svg"}},
        NamingCase{"longest_name_kept_whole",
                   {std::string(242, 'b')},
                   {"dialog-1-" + std::string(242, 'b') + ".svg", "dialog-1-closed.svg"}},
        NamingCase{"long_name_twice",
                   {k300, k300, k300},
                   {"dialog-1-" + std::string(242, 'a') + ".svg",
                    "dialog-1-" + std::string(240, 'a') + "-2.svg",
                    "dialog-1-" + std::string(240, 'a') + "-3.svg", "dialog-1-closed.svg"}},
        NamingCase{"long_names_alike_until_the_cut",
                   {k300 + "x", k300 + "y"},
                   {"dialog-1-" + std::string(242, 'a') + ".svg",
                    "dialog-1-" + std::string(240, 'a') + "-2.svg", "dialog-1-closed.svg"}},
        NamingCase{"cut_at_a_dash",
                   {std::string(241, 'c') + " " + k300},
                   {"dialog-1-" + std::string(241, 'c') + ".svg", "dialog-1-closed.svg"}},
        // Letters beyond ASCII are separators: names stay ASCII, so a cut
        // never falls inside a character.
        NamingCase{
            "multibyte_letters",
            {Repeated("d\xC3\xA9", 150) + Repeated("\xE2\x82\xAC", 100)},
            {"dialog-1-" + Repeated("d-", 121).substr(0, 241) + ".svg", "dialog-1-closed.svg"}}));

// The prefix grows with the dialog's number; every name stays within 255
// bytes and unique among all the pictures of a run.
TEST(DialogPictures, NamesOfManyDialogsStayShortAndUnique) {
  // Each dialog gives five files: four snapshots and its closing state. The fourth snapshot,
  // "closed", meets the name taken beforehand and becomes "closed-2".
  const std::vector<host::DialogRecord> dialogs(
      120, DialogWithSnapshots({k300, k300 + "b", std::string(500, 'z'), "closed"}));
  const std::vector<std::string> names = FileNames(dialogs);
  ASSERT_EQ(names.size(), 120u * 5);
  for (const std::string &name : names) EXPECT_LE(name.size(), 255u) << name;
  // The set is as large as the list only if no two names repeat, across all dialogs.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  // "dialog-120-" is 11 bytes, which leaves 240 for the name; the second name, cut, equals the
  // first and so gets "-2" in 238 bytes.
  EXPECT_EQ(names[119 * 5], "dialog-120-" + std::string(240, 'a') + ".svg");
  EXPECT_EQ(names[119 * 5 + 1], "dialog-120-" + std::string(238, 'a') + "-2.svg");
}

}  // namespace
}  // namespace kavro::app
