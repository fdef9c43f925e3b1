// The cursor functions of the platform layer and the registry of modules
// they search.
#include "host/platform/platform.h"

#include <deque>
#include <map>
#include <utility>

#include "host/platform/resource_groups.h"

namespace kavro::platform {
namespace {

struct Registry {
  std::map<HINSTANCE, const ModuleResources *> modules;
  // Cursors loaded from modules still registered, by module and number.
  std::map<std::pair<HINSTANCE, uint16_t>, const Cursor *> loaded;
  // Every cursor ever made: handles stay valid after their module is gone.
  std::deque<Cursor> cursors;
  const Cursor *current = nullptr;
};

Registry &TheRegistry() {
  static Registry registry;
  return registry;
}

// The cursor of the group's first image; null when the group is missing or
// malformed.
const Cursor *MakeCursor(Registry &registry, HINSTANCE instance, const ModuleResources &resources,
                         uint16_t id) {
  const GroupReading reading = ReadGroup(resources, GroupKind::Cursor, id);
  if (!reading.problem.empty()) return nullptr;
  const GroupImage &image = reading.images.front();
  return &registry.cursors.emplace_back(Cursor{instance, id, image.hotSpotX, image.hotSpotY,
                                               static_cast<uint16_t>(image.width),
                                               static_cast<uint16_t>(image.height)});
}

}  // namespace

void RegisterModule(HINSTANCE instance, const ModuleResources *resources) {
  UnregisterModule(instance);
  TheRegistry().modules[instance] = resources;
}

void UnregisterModule(HINSTANCE instance) {
  Registry &registry = TheRegistry();
  registry.modules.erase(instance);
  std::erase_if(registry.loaded,
                [instance](const auto &entry) { return entry.first.first == instance; });
}

const Cursor *CurrentCursor() { return TheRegistry().current; }

void ResetCursor() { TheRegistry().current = nullptr; }

}  // namespace kavro::platform

using kavro::platform::Cursor;
using kavro::platform::Registry;
using kavro::platform::TheRegistry;

extern "C" __attribute__((visibility("default"))) HCURSOR LoadCursorA(HINSTANCE instance,
                                                                      const char *name) {
  // Only numbered cursors exist in our modules: a number travels in the
  // pointer's low 16 bits, as MAKEINTRESOURCEA puts it there.
  const auto number = reinterpret_cast<uintptr_t>(name);
  if (number > 0xFFFF) return nullptr;
  const auto id = static_cast<uint16_t>(number);
  Registry &registry = TheRegistry();
  const auto module = registry.modules.find(instance);
  if (module == registry.modules.end()) return nullptr;
  const auto key = std::make_pair(instance, id);
  auto known = registry.loaded.find(key);
  if (known == registry.loaded.end()) {
    const Cursor *cursor = kavro::platform::MakeCursor(registry, instance, *module->second, id);
    if (cursor == nullptr) return nullptr;
    known = registry.loaded.emplace(key, cursor).first;
  }
  return const_cast<Cursor *>(known->second);
}

extern "C" __attribute__((visibility("default"))) HCURSOR SetCursor(HCURSOR cursor) {
  Registry &registry = TheRegistry();
  const Cursor *previous = registry.current;
  registry.current = static_cast<const Cursor *>(cursor);
  return const_cast<Cursor *>(previous);
}
