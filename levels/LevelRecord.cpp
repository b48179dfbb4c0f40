/*
 * Keeps the bookkeeping that ties display objects to their level records and layer keys. Each
 * record registers its address on construction and removes it on destruction, and type lookups
 * consult that set before trusting an object's user data. Layers hold objects weakly, so lookups
 * and scans skip whatever has expired or been removed from the display, while the key list itself
 * never shrinks.
 */
#include "levels/LevelRecord.hpp"

#include <cstdio>
#include <unordered_set>

namespace levels {

namespace {
// The live records, so that placedOf can tell a kit record from anything else another module
// keeps in an object's userData.
std::unordered_set<const PlacedObject*>& liveRecords() {
  static std::unordered_set<const PlacedObject*> s;
  return s;
}
}  // namespace

std::optional<ObjType> objTypeFromString(std::string_view s) {
  // The array position becomes the enum value, so the name table and the enum must keep the same
  // order.
  for (int i = 0; i < kObjTypeCount; ++i)
    if (kObjTypeNames[i] == s) return static_cast<ObjType>(i);
  return std::nullopt;
}

const char* toString(LayerId l) {
  switch (l) {
    case LayerId::Fg: return "fg";
    case LayerId::Mg: return "mg";
    case LayerId::Bg: return "bg";
  }
  return "?";
}

std::string objectKey(LayerId layer, int index) {
  char buf[32];
  // Mg with index 7 gives "objects207"; an index of 100 or more simply takes more digits.
  std::snprintf(buf, sizeof buf, "objects%d%02d", layerDigit(layer), index);
  return buf;
}

PlacedObject::PlacedObject() { liveRecords().insert(this); }
PlacedObject::~PlacedObject() { liveRecords().erase(this); }

PlacedObject& attachRecord(engine::DisplayObject& obj) {
  auto rec = std::make_shared<PlacedObject>();
  rec->object = &obj;
  obj.userData = rec;
  return *rec;
}

PlacedObject* placedOf(const engine::DisplayObject& obj) {
  auto* p = static_cast<const PlacedObject*>(obj.userData.get());
  // The address is looked up before anything is read through it, because the cast alone proves
  // nothing about what userData holds.
  if (!p || !liveRecords().count(p)) return nullptr;
  // A record reached through another object's userData is refused, since it describes only its
  // owner.
  if (p->object != &obj) return nullptr;
  return const_cast<PlacedObject*>(p);
}

std::optional<ObjType> typeOf(const engine::DisplayObject& obj) {
  const PlacedObject* p = placedOf(obj);
  return p ? p->type : std::nullopt;
}

void LayerGroup::store(const std::string& key, const engine::DisplayPtr& obj) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    // The key keeps its old position, even if the previous object has already expired.
    list_[it->second].second = obj;
    return;
  }
  // Taken before the append, so the size is the new entry's position. Erasing from the list would
  // make these positions wrong.
  index_[key] = list_.size();
  list_.emplace_back(key, obj);
}

engine::DisplayPtr LayerGroup::findPtr(const std::string& key) const {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  auto obj = list_[it->second].second.lock();
  if (!obj || obj->isRemoved()) return nullptr;
  return obj;
}

engine::DisplayObject* LayerGroup::find(const std::string& key) const { return findPtr(key).get(); }

std::vector<LayerGroup::Entry> LayerGroup::entries() const {
  std::vector<Entry> out;
  out.reserve(list_.size());
  for (const auto& [key, weak] : list_) {
    auto obj = weak.lock();
    if (!obj || obj->isRemoved()) continue;
    out.push_back({key, obj.get(), placedOf(*obj)});
  }
  return out;
}

std::vector<engine::DisplayObject*> LayerGroup::ofType(ObjType t) const {
  std::vector<engine::DisplayObject*> out;
  for (const Entry& e : entries())
    if (e.record && e.record->is(t)) out.push_back(e.object);
  return out;
}

std::vector<std::string> LayerGroup::keys() const {
  std::vector<std::string> out;
  out.reserve(list_.size());
  for (const auto& kv : list_) out.push_back(kv.first);
  return out;
}

engine::DisplayObject* LevelRecord::borderBeyond(double x, double y) const {
  if (!bg) return nullptr;
  auto* top = bg->find(kBorderKeys[0]);
  auto* bottom = bg->find(kBorderKeys[1]);
  auto* left = bg->find(kBorderKeys[2]);
  auto* right = bg->find(kBorderKeys[3]);
  // Positions are centres: a bottom border at y 1210 with height 20 has its inner edge at 1200, so
  // 1201 is beyond it and 1200 is not.
  if (bottom && y > bottom->y() - bottom->height() / 2) return bottom;
  if (right && x > right->x() - right->width() / 2) return right;
  if (left && x < left->x() + left->width() / 2) return left;
  if (top && y < top->y() + top->height() / 2) return top;
  return nullptr;
}

}  // namespace levels
