#include "app/dialog_pictures.h"

#include <set>
#include <string_view>

#include "host/output/dialog_svg.h"

namespace kavro::app {
namespace {

// "Settings page!" -> "settings-page"; a name with nothing to keep becomes
// "snapshot".
std::string FileNamePart(const std::string &name) {
  std::string part;
  for (const char c : name) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    const bool upper = c >= 'A' && c <= 'Z';
    if (keep || upper) {
      part += upper ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (!part.empty() && part.back() != '-') {
      part += '-';
    }
  }
  while (!part.empty() && part.back() == '-') part.pop_back();
  return part.empty() ? "snapshot" : part;
}

// The longest name of a file that file systems take: 255 bytes on Linux's
// (per name, not per path), 255 UTF-16 units on Windows'. The names made
// here are ASCII, so bytes and characters are the same and any cut falls
// between whole characters.
constexpr std::size_t kMaxFileNameBytes = 255;
constexpr std::string_view kExtension = ".svg";

// `name` cut to at most `length` bytes, without a dash at the end.
std::string CutName(const std::string &name, std::size_t length) {
  std::string cut = name.substr(0, length);
  while (cut.size() > 1 && cut.back() == '-') cut.pop_back();
  return cut;
}

// Names within one dialog, each at most `length` bytes: a repeated name
// gets "-2", "-3"..., a name too long is cut to make room, and a cut name
// that meets one taken before is numbered the same way.
class UniqueNames {
 public:
  explicit UniqueNames(std::size_t length) : length_(length) {}

  std::string Take(const std::string &name) {
    std::string unique = CutName(name, length_);
    for (int n = 2; !taken_.insert(unique).second; ++n) {
      const std::string number = "-" + std::to_string(n);
      unique = CutName(name, length_ - number.size()) + number;
    }
    return unique;
  }

 private:
  std::size_t length_;
  std::set<std::string> taken_;
};

std::string FileName(const std::string &prefix, const std::string &stem) {
  return prefix + stem + std::string(kExtension);
}

}  // namespace

std::vector<DialogPicture> DialogPictures(const host::DialogLog &dialogs) {
  std::vector<DialogPicture> pictures;
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    const host::DialogRecord &dialog = dialogs[i];
    const std::string prefix = "dialog-" + std::to_string(i + 1) + "-";
    UniqueNames names(kMaxFileNameBytes - prefix.size() - kExtension.size());
    names.Take("closed");
    for (const host::DialogSnapshot &snapshot : dialog.snapshots) {
      pictures.push_back({FileName(prefix, names.Take(FileNamePart(snapshot.name))),
                          host::WriteDialogSvg(dialog, snapshot.items)});
    }
    pictures.push_back({FileName(prefix, "closed"), host::WriteDialogSvg(dialog, dialog.items)});
  }
  return pictures;
}

}  // namespace kavro::app
