// How the kavro command finds its module without --module: the lookup on
// its own, then copies of the real program and module laid out as a user
// installs or copies them.
#include "app/module_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/kavro_runner.h"

namespace kavro::app {
namespace {

namespace fs = std::filesystem;
using testing::KavroFolder;
using testing::KavroRun;

// `text` with every "{root}" replaced by `root`.
std::string WithRoot(std::string text, const fs::path &root) {
  for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) {
    text.replace(at, 6, root.string());
  }
  return text;
}

struct LookupCase {
  const char *name;
  std::vector<std::string> files;  // made under the root; a trailing '/' makes a folder
  const char *variable;            // KAVRO_MODULE under the root; null: not set
  std::string found;               // under the root; empty when the lookup fails
  std::string error;               // the failure, "{root}" standing for the root
};

void PrintTo(const LookupCase &lookup, std::ostream *out) { *out << lookup.name; }

class ModuleLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ModuleLookupTest, FindsTheFirstPlaceThatHoldsAModuleFile) {
  const LookupCase &lookup = GetParam();
  KavroFolder folder;
  const fs::path root = folder.Root();
  fs::create_directories(root / "bin");
  for (const std::string &file : lookup.files) {
    fs::create_directories((root / file).parent_path());
    if (file.back() != '/') folder.Write(file, "module");
  }
  const std::string variable = lookup.variable == nullptr || *lookup.variable == '\0'
                                   ? ""
                                   : (root / lookup.variable).string();
  const char *value = lookup.variable == nullptr ? nullptr : variable.c_str();
  if (lookup.found.empty()) {
    try {
      FindModule(value, root / "bin");
      ADD_FAILURE() << "found a module";
    } catch (const ModuleNotFound &error) {
      EXPECT_EQ(error.what(), WithRoot(lookup.error, root));
    }
  } else {
    EXPECT_EQ(FindModule(value, root / "bin"), root / lookup.found);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, ModuleLookupTest,
    ::testing::Values(
        LookupCase{"beside_the_program", {"bin/kavro.so"}, nullptr, "bin/kavro.so", ""},
        LookupCase{"installed_tree", {"lib/kavro/kavro.so"}, nullptr, "lib/kavro/kavro.so", ""},
        LookupCase{"beside_comes_first",
                   {"lib/kavro/kavro.so", "bin/kavro.so"},
                   nullptr,
                   "bin/kavro.so",
                   ""},
        LookupCase{"a_folder_is_no_module",
                   {"bin/kavro.so/", "lib/kavro/kavro.so"},
                   nullptr,
                   "lib/kavro/kavro.so",
                   ""},
        LookupCase{"variable_comes_first",
                   {"bin/kavro.so", "lib/kavro/kavro.so", "other/mine.so"},
                   "other/mine.so",
                   "other/mine.so",
                   ""},
        LookupCase{"empty_variable_is_not_set", {"bin/kavro.so"}, "", "bin/kavro.so", ""},
        LookupCase{"variable_names_no_file",
                   {"bin/kavro.so"},
                   "gone.so",
                   "",
                   "KAVRO_MODULE names no module file: {root}/gone.so"},
        LookupCase{"variable_names_a_folder",
                   {"bin/kavro.so", "other/"},
                   "other",
                   "",
                   "KAVRO_MODULE names no module file: {root}/other"},
        LookupCase{"nowhere",
                   {"bin/kavro.o", "lib/kavro.so"},
                   nullptr,
                   "",
                   "no tool module found: looked for {root}/bin/kavro.so and "
                   "{root}/lib/kavro/kavro.so; name one with --module or KAVRO_MODULE"}));

// Copies of the built program and module, laid out under a temporary folder,
// run without KAVRO_MODULE unless a test sets it.
class CopiedProgram : public ::testing::Test {
 protected:
  void Copy(const fs::path &from, const std::string &to) const {
    fs::create_directories(folder_.Path(to).parent_path());
    fs::copy_file(from, folder_.Path(to));
  }
  void CopyProgram(const std::string &to) const { Copy(KAVRO_APP_PATH, to); }
  void CopyModule(const std::string &to) const { Copy(KAVRO_MODULE_PATH, to); }

  // Runs the copy at `program` with these arguments, and `environment`
  // ("NAME=value") instead of the test's KAVRO_MODULE.
  KavroRun Run(const std::string &program, const std::string &arguments,
               const std::string &environment = "") const {
    return folder_.RunCommandLine("env -u KAVRO_MODULE " + environment + " './" + program + "' " +
                                  arguments);
  }

  std::string Path(const std::string &name) const { return folder_.Path(name).string(); }

  KavroFolder folder_;
};

TEST_F(CopiedProgram, AnInstalledTreeFindsItsModuleWhereverItLies) {
  CopyProgram("tree/bin/kavro");
  CopyModule("tree/lib/kavro/kavro.so");
  const KavroRun demo = Run("tree/bin/kavro", "demo out.svg");
  EXPECT_EQ(demo.exitCode, 0) << demo.err;
  EXPECT_EQ(folder_.Read("out.svg").rfind("<?xml", 0), 0u);

  const KavroRun version = Run("tree/bin/kavro", "--version");
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_EQ(version.out, "kavro " KAVRO_VERSION "\nmodule " + Path("tree/lib/kavro/kavro.so") +
                             ": property list of interface version 2, entry point PluginMain\n");
  EXPECT_EQ(version.err, "");
}

// A link to the program (a folder of links on the PATH) finds the module
// from the program's own folder, not the link's.
TEST_F(CopiedProgram, ALinkToTheProgramFindsTheModuleOfTheProgram) {
  CopyProgram("tree/bin/kavro");
  CopyModule("tree/lib/kavro/kavro.so");
  fs::create_directories(folder_.Path("links"));
  fs::create_symlink(folder_.Path("tree/bin/kavro"), folder_.Path("links/kavro"));
  const KavroRun version = Run("links/kavro", "--version");
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_NE(version.out.find("module " + Path("tree/lib/kavro/kavro.so") + ":"), std::string::npos)
      << version.out;
}

TEST_F(CopiedProgram, AModuleBesideTheProgramComesFirst) {
  CopyProgram("tree/bin/kavro");
  CopyModule("tree/bin/kavro.so");
  folder_.Write("tree/lib/kavro/kavro.so", "not a module");
  const KavroRun info = Run("tree/bin/kavro", "info");
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Tools of " + Path("tree/bin/kavro.so")), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("  15: \" Vrol Ring\"\n"), std::string::npos) << info.out;
}

TEST_F(CopiedProgram, TheVariableAndThenModuleOverrideTheLookup) {
  CopyProgram("tree/bin/kavro");
  CopyModule("elsewhere/kavro.so");
  const std::string variable = "KAVRO_MODULE=" + Path("elsewhere/kavro.so");
  const KavroRun demo = Run("tree/bin/kavro", "demo out.svg", variable);
  EXPECT_EQ(demo.exitCode, 0) << demo.err;
  EXPECT_TRUE(folder_.Exists("out.svg"));

  const KavroRun version = Run("tree/bin/kavro", "--version", variable);
  EXPECT_EQ(version.exitCode, 0) << version.err;
  EXPECT_NE(version.out.find("module " + Path("elsewhere/kavro.so") + ":"), std::string::npos);

  // --module is used as given, whatever the variable names.
  const KavroRun info =
      Run("tree/bin/kavro", "info --module elsewhere/kavro.so", "KAVRO_MODULE=nowhere.so");
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("Tools of elsewhere/kavro.so"), std::string::npos) << info.out;
}

struct MissingModule {
  const char *name;
  const char *arguments;
  const char *environment;
  std::string error;  // "{root}" standing for the temporary folder
};

void PrintTo(const MissingModule &missing, std::ostream *out) { *out << missing.name; }

class MissingModuleTest : public CopiedProgram,
                          public ::testing::WithParamInterface<MissingModule> {};

// Every command that loads a module says in one line where it looked, exits
// with code 2 and writes nothing.
TEST_P(MissingModuleTest, OneLineExitTwoAndNothingWritten) {
  CopyProgram("tree/bin/kavro");
  folder_.Write("script.json", R"({"messages": []})");
  const KavroRun run = Run("tree/bin/kavro", GetParam().arguments, GetParam().environment);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kavro: " + WithRoot(GetParam().error, folder_.Root()) + "\n");
  EXPECT_FALSE(folder_.Exists("out.svg"));
}

const std::string kNowhere =
    "no tool module found: looked for {root}/tree/bin/kavro.so and "
    "{root}/tree/lib/kavro/kavro.so; name one with --module or KAVRO_MODULE";

INSTANTIATE_TEST_SUITE_P(
    Commands, MissingModuleTest,
    ::testing::Values(MissingModule{"demo", "demo out.svg", "", kNowhere},
                      MissingModule{"run", "run script.json --svg out.svg", "", kNowhere},
                      MissingModule{"info", "info", "", kNowhere},
                      MissingModule{"version", "--version", "", kNowhere},
                      MissingModule{"variable", "demo out.svg", "KAVRO_MODULE=gone.so",
                                    "KAVRO_MODULE names no module file: gone.so"},
                      MissingModule{"not_a_module", "--version", "KAVRO_MODULE=script.json",
                                    "cannot load the module: script.json: not an ELF file"}));

// --version prints the version even when it finds no module to describe.
TEST_F(CopiedProgram, VersionWithoutAModuleStillNamesTheVersion) {
  CopyProgram("kavro");
  const KavroRun version = Run("kavro", "--version");
  EXPECT_EQ(version.exitCode, 2);
  EXPECT_EQ(version.out, "kavro " KAVRO_VERSION "\n");
}

}  // namespace
}  // namespace kavro::app
