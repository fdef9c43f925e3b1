// Pictures of the dialogs a run showed: one per snapshot the script took and
// one of each dialog as it closed, named for a folder of files.
#pragma once

#include <string>
#include <vector>

#include "host/dialog_log.h"

namespace kavro::app {

struct DialogPicture {
  std::string fileName;  // "dialog-1-settings-page.svg"
  std::string svg;
};

// Dialog n (from 1, in the order they closed) gives "dialog-n-<snapshot>.svg"
// per snapshot and "dialog-n-closed.svg"; a snapshot's name is kept to
// lower-case letters, digits and dashes, cut so that the file name is at
// most 255 bytes (what file systems take), and a name met twice in a dialog,
// or met again once cut, gets a number.
std::vector<DialogPicture> DialogPictures(const host::DialogLog &dialogs);

}  // namespace kavro::app
