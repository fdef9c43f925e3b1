// The SVG that "kavro run" writes, opened by a real vector editor: Inkscape,
// run from the command line. It must take every layer as a layer of its own
// with its title, every <use> as a clone of its symbol, and measure every
// object where the host drew it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/kavro_runner.h"
#include "host/output/parsed_svg.h"
#include "host/path_data.h"

namespace kavro::app {
namespace {

using host::testing::ParsedSvg;
using Json = nlohmann::json;
using testing::KavroFolder;
using testing::KavroRun;

// Two layers: a grid of squares in the document's first; in a tool's new
// layer, arrows turned by 30 degrees and circles expanded into plain paths,
// turned too, so that tight bounds (corners, curve extrema) matter.
const char *const kTwoLayerScript = R"({
  "symbols": [{"name": "sq", "path": "M -5 -5 L 5 -5 L 5 5 L -5 5 Z", "fill": "#c33"},
              "arrow", "circle"],
  "selected": "sq", "random": {"seed": 7},
  "messages": [
    {"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [40, 20]]},
    {"message": "select_symbol", "symbol": "arrow"},
    {"message": "settings", "tool": "Drag", "values": {"copies": 4, "angle": 30, "newLayer": true}},
    {"message": "stroke", "tool": "Drag", "path": [[0, 60], [50, 90]]},
    {"message": "select_symbol", "symbol": "circle"},
    {"message": "settings", "tool": "Drag", "values": {"newLayer": false, "expandSymbol": true}},
    {"message": "stroke", "tool": "Drag", "path": [[80, 60], [120, 40]]}
  ]})";

std::filesystem::path FindOnPath(const std::string &program) {
  const char *path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// One line of Inkscape's "select-list": "ID cloned: BOOL ref: N href: N
// total href: N". The objects of a clone's shadow tree have no id and are
// listed as cloned.
struct ListedObject {
  std::string id;
  bool cloned = false;
  int references = -1;  // "href": how many clones refer to the object
};

// One line of Inkscape's "query-all": "ID,X,Y,WIDTH,HEIGHT" in the page's
// user units, y down from the top of the page.
struct QueriedObject {
  std::string id;
  double x = 0, y = 0, width = 0, height = 0;
};

// A box in the page's frame, as Inkscape reports one.
struct PageBox {
  double x = 0, y = 0, width = 0, height = 0;
};

class SvgInInkscape : public ::testing::Test {
 protected:
  void SetUp() override {
    inkscape_ = FindOnPath("inkscape");
    if (inkscape_.empty()) {
      GTEST_SKIP() << "inkscape is not on PATH (scripts/setup.sh installs it): the SVG output "
                      "is not checked in an editor";
    }
    folder_.Write("script.json", kTwoLayerScript);
    const KavroRun run = folder_.Run("run script.json --svg out.svg --json dump.json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    dump_ = Json::parse(folder_.Read("dump.json"));
  }

  // Inkscape's standard output, line by line, for out.svg and `arguments`.
  // It runs with a home and XDG folders inside the test's folder, so that it
  // neither reads nor writes the settings of whoever runs the tests. A run
  // that hangs (an editor waiting for a display, say) is stopped and fails.
  std::vector<std::string> Inkscape(const std::string &arguments) const {
    const std::string home = folder_.Path("inkscape-home").string();
    const std::string command = "cd '" + folder_.Root().string() + "' && HOME='" + home +
                                "' XDG_CONFIG_HOME='" + home + "/config' XDG_CACHE_HOME='" + home +
                                "/cache' XDG_DATA_HOME='" + home + "/data' timeout 120 '" +
                                inkscape_.string() + "' out.svg " + arguments +
                                " >inkscape.out 2>inkscape.err";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command << "\n" << folder_.Read("inkscape.err");
    std::istringstream out(folder_.Read("inkscape.out"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) {
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  // The objects that "select-list" prints after `selection`, those of
  // clones' shadow trees left out.
  std::vector<ListedObject> Selected(const std::string &selection) const {
    std::vector<ListedObject> objects;
    for (const std::string &line : Inkscape("--actions='" + selection + ";select-list'")) {
      const std::size_t fields = line.find(" cloned: ");
      if (fields == std::string::npos) continue;
      ListedObject object{line.substr(0, fields)};
      std::istringstream in(line.substr(fields));
      std::string cloned, word;
      in >> word >> cloned >> word >> word >> word >> object.references;
      object.cloned = cloned == "true";
      if (!object.cloned) objects.push_back(object);
    }
    return objects;
  }

  std::vector<QueriedObject> QueryAll() const {
    std::vector<QueriedObject> objects;
    for (std::string line : Inkscape("--query-all")) {
      std::replace(line.begin(), line.end(), ',', ' ');
      std::istringstream in(line);
      QueriedObject object;
      if (in >> object.id >> object.x >> object.y >> object.width >> object.height) {
        objects.push_back(object);
      }
    }
    return objects;
  }

  static std::vector<std::string> Ids(const std::vector<ListedObject> &objects) {
    std::vector<std::string> ids;
    for (const ListedObject &object : objects) ids.push_back(object.id);
    return ids;
  }

  std::size_t ArtCount(const std::string &kind) const {
    std::size_t count = 0;
    for (const Json &layer : dump_["layers"]) {
      for (const Json &art : layer["art"]) count += art["kind"] == kind ? 1 : 0;
    }
    return count;
  }

  std::filesystem::path inkscape_;
  KavroFolder folder_;
  Json dump_;
};

TEST_F(SvgInInkscape, FindsEveryLayerWithItsTitleAndTheArtAtTheTopOfIt) {
  const ParsedSvg svg(folder_.Read("out.svg"));
  ASSERT_TRUE(svg.Parsed());
  // Inkscape names no labels on the command line: its layers are found by
  // the ids the file gives them, and their titles read from the file.
  std::vector<std::string> titles, expected;
  for (const std::string &id : Ids(Selected("select-all:layers"))) {
    titles.push_back(svg.Value("//svg:g[@id='" + id + "']/@inkscape:label"));
  }
  for (const Json &layer : dump_["layers"]) expected.push_back(layer["title"]);
  EXPECT_EQ(expected, (std::vector<std::string>{"Layer 1", " Kavro*"}));
  EXPECT_EQ(titles, expected);

  // "The objects at the top of the layers" are the art itself: no group
  // stands between a layer and the root, nor between a layer and its art.
  std::size_t uses = 0, paths = 0;
  const std::vector<std::string> topmost = Ids(Selected("select-all:no-layers"));
  for (const std::string &id : topmost) {
    uses += id.rfind("use", 0) == 0 ? 1 : 0;
    paths += id.rfind("path", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(uses, ArtCount("instance"));
  EXPECT_EQ(paths, ArtCount("expanded"));
  EXPECT_EQ(topmost.size(), uses + paths);
}

TEST_F(SvgInInkscape, TakesEveryUseAsACloneOfItsSymbol) {
  const ParsedSvg svg(folder_.Read("out.svg"));
  ASSERT_TRUE(svg.Parsed());
  std::map<std::string, int> expected;
  for (const Json &layer : dump_["layers"]) {
    for (const Json &art : layer["art"]) {
      if (art["kind"] != "instance") continue;
      const std::string name = art["symbol"];
      ++expected[svg.Value("//svg:symbol[svg:title='" + name + "']/@id")];
    }
  }
  EXPECT_EQ(expected, (std::map<std::string, int>{{"symbol-sq", 36}, {"symbol-arrow", 4}}));
  std::map<std::string, int> clones;
  for (const ListedObject &symbol : Selected("select-by-selector:symbol")) {
    clones[symbol.id] = symbol.references;
  }
  EXPECT_EQ(clones, expected);
}

host::PathRect Union(const host::PathRect &a, const host::PathRect &b) {
  return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// What the host draws for one art object: its symbol's shapes under its
// matrix, tight bounds, in document coordinates (y up).
host::PathRect HostBounds(const Json &symbol, const Json &matrixEntries) {
  KvMatrix matrix{};
  float *entries[] = {&matrix.a, &matrix.b, &matrix.c, &matrix.d, &matrix.tx, &matrix.ty};
  for (std::size_t i = 0; i < 6; ++i) *entries[i] = matrixEntries[i].get<float>();
  const std::string name = symbol["name"].get<std::string>();
  host::PathRect bounds{};
  for (std::size_t i = 0; i < symbol["art"].size(); ++i) {
    const host::PathRect extent = host::SegmentExtent(
        host::ParsePathData(symbol["art"][i]["path"].get<std::string>(), name), matrix);
    bounds = i == 0 ? extent : Union(bounds, extent);
  }
  return bounds;
}

TEST_F(SvgInInkscape, MeasuresEveryObjectWhereTheHostDrewIt) {
  const ParsedSvg svg(folder_.Read("out.svg"));
  ASSERT_TRUE(svg.Parsed());
  // The page's frame: y down from the viewBox's top left, scaled by the
  // page's size over the viewBox's.
  std::istringstream viewBoxText(svg.Value("/svg:svg/@viewBox"));
  double viewX = 0, viewY = 0, viewWidth = 1, viewHeight = 1;
  viewBoxText >> viewX >> viewY >> viewWidth >> viewHeight;
  const double scaleX = std::stod(svg.Value("/svg:svg/@width")) / viewWidth;
  const double scaleY = std::stod(svg.Value("/svg:svg/@height")) / viewHeight;
  const auto onPage = [&](const host::PathRect &r) {
    return PageBox{(r.left - viewX) * scaleX, (-r.top - viewY) * scaleY,
                   (r.right - r.left) * scaleX, (r.top - r.bottom) * scaleY};
  };

  std::map<std::string, Json> symbols;
  for (const Json &symbol : dump_["symbols"]) symbols[symbol["name"].get<std::string>()] = symbol;
  // In document order, as Inkscape lists them: the root, then each layer
  // followed by its art.
  std::vector<std::pair<std::string, PageBox>> expected;
  host::PathRect drawing{};
  for (std::size_t i = 0; i < dump_["layers"].size(); ++i) {
    const Json &art = dump_["layers"][i]["art"];
    ASSERT_FALSE(art.empty());
    const std::size_t layerRow = expected.size();
    expected.emplace_back("layer-" + std::to_string(i + 1), PageBox{});
    host::PathRect layer{};
    for (std::size_t k = 0; k < art.size(); ++k) {
      const host::PathRect bounds =
          HostBounds(symbols[art[k]["symbol"].get<std::string>()], art[k]["matrix"]);
      layer = k == 0 ? bounds : Union(layer, bounds);
      expected.emplace_back(art[k]["kind"] == "instance" ? "use" : "path", onPage(bounds));
    }
    expected[layerRow].second = onPage(layer);
    drawing = i == 0 ? layer : Union(drawing, layer);
  }
  expected.emplace(expected.begin(), "svg", onPage(drawing));

  // Inkscape prints six significant digits: a difference in the seventh is
  // its rounding, not a misplaced object.
  const auto near = [](double reported, double exact) {
    return std::abs(reported - exact) <= 1e-5 * std::max(1.0, std::abs(exact));
  };
  const std::vector<QueriedObject> reported = QueryAll();
  ASSERT_EQ(reported.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto &[id, box] = expected[i];
    const QueriedObject &object = reported[i];
    SCOPED_TRACE("object " + std::to_string(i) + ", " + object.id);
    const bool generated = id == "svg" || id == "use" || id == "path";
    EXPECT_EQ(generated ? object.id.substr(0, id.size()) : object.id, id);
    EXPECT_PRED2(near, object.x, box.x);
    EXPECT_PRED2(near, object.y, box.y);
    EXPECT_PRED2(near, object.width, box.width);
    EXPECT_PRED2(near, object.height, box.height);
  }
}

// A hidden layer is still in the file as Inkscape reads it: its query
// lists the layer and each of its objects where they are, as for a layer
// that shows, but the page's own box (the root's) covers only what shows.
TEST_F(SvgInInkscape, ListsAHiddenOrLockedLayerWithItsArt) {
  const std::vector<QueriedObject> shown = QueryAll();
  std::string script = kTwoLayerScript;
  script.insert(script.rfind(']'), R"(, {"message": "hide_layer", "layer": 1},
      {"message": "lock_layer", "layer": 0})");
  folder_.Write("script.json", script);
  ASSERT_EQ(folder_.Run("run script.json --svg out.svg").exitCode, 0);
  const std::vector<QueriedObject> hidden = QueryAll();
  ASSERT_EQ(hidden.size(), shown.size());
  for (std::size_t i = 1; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i].id);
    EXPECT_EQ(hidden[i].id, shown[i].id);
    EXPECT_EQ(hidden[i].x, shown[i].x);
    EXPECT_EQ(hidden[i].width, shown[i].width);
  }
  EXPECT_EQ(std::count_if(hidden.begin(), hidden.end(),
                          [](const QueriedObject &o) { return o.id == "layer-2"; }),
            1);
  // The root's box leaves the hidden layer's art out.
  EXPECT_LT(hidden[0].height, shown[0].height);
}

}  // namespace
}  // namespace kavro::app
