#pragma once
// ObjectTable: items that are objects of their own (program sets, subprograms, DLL commands,
// user types, windows, reports). The table owns its objects. Each entry is an id and the object;
// the stored form is n ids followed by n 32-bit placeholders (readers put the objects they read
// in place of the placeholders), then the objects.
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "model/byte_buffer.h"
#include "model/named_table.h"
#include "model/program_item.h"

namespace lumo {

class ProgramModel;
class RemovedNameRegistry;

class ObjectTableBase : public NamedTable {
 public:
  // `kind` and `fixedTag` form the bits of new ids; a table with `callerTag` takes the tag from
  // the caller of Add instead (program sets: 1 for a window program set).
  ObjectTableBase(ProgramModel* owner, uint32_t kind, uint32_t fixedTag, bool callerTag)
      : owner_(owner), kind_(kind), fixedTag_(fixedTag), callerTag_(callerTag) {}
  ObjectTableBase(const ObjectTableBase&) = delete;
  ObjectTableBase& operator=(const ObjectTableBase&) = delete;

  ProgramModel* owner() const { return owner_; }
  uint32_t kind() const { return kind_; }
  // The fixed bits this table gives new ids (e.g. 0x41000000 for user types).
  uint32_t IdBits(uint32_t tag) const {
    return ItemId::Make(callerTag_ ? tag : fixedTag_, kind_, 0).value;
  }

  // An empty table of the same variant with the same owner.
  virtual std::unique_ptr<ObjectTableBase> CreateEmpty() const = 0;
  // Destroys every object.
  virtual void Clear() = 0;

  // The id buffer of the stored form: n ids, then n zero placeholders.
  ByteBuffer IdBuffer() const;
  void WriteIdBuffer(ByteWriter& w) const;
  // Reads an id buffer (int32 size, then 8n bytes) and gives the n ids. Fails when the size is
  // not a multiple of 8 or exceeds what is left.
  static bool ReadIdBuffer(ByteReader& r, std::vector<ItemId>& ids);

 protected:
  // A new id with this table's bits and the owner's next serial; 0 without an owner.
  ItemId NewId(uint32_t tag);
  RemovedNameRegistry* Registry() const;

  ProgramModel* owner_;
  uint32_t kind_;
  uint32_t fixedTag_;
  bool callerTag_;
};

template <class T>
class ObjectTable : public ObjectTableBase {
 public:
  using ObjectTableBase::ObjectTableBase;

  int32_t Count() const override { return int32_t(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  ItemId IdAt(int32_t index) const override {
    return InRange(index) ? entries_[size_t(index)].id : ItemId();
  }
  std::string_view NameAt(int32_t index) const override {
    return InRange(index) ? std::string_view(entries_[size_t(index)].object->name)
                          : std::string_view();
  }

  // Issues an id and appends the object; its owner becomes this table's owner. Returns 0 (and
  // destroys nothing but the argument) when there is no owner or no object.
  ItemId Add(std::unique_ptr<T> object, uint32_t tag = 0) {
    if (!object) return ItemId();
    ItemId id = NewId(tag);
    if (!id.valid()) return ItemId();
    object->SetOwner(owner_);
    entries_.push_back(Entry{id, std::move(object)});
    return id;
  }

  // Places an object under a given id; the position is clamped into 0..count. Fails when the
  // object is null or the id is already in the table.
  bool Insert(int32_t position, ItemId id, std::unique_ptr<T> object) {
    if (!object || Contains(id)) return false;
    if (position < 0) position = 0;
    if (position > Count()) position = Count();
    object->SetOwner(owner_);
    entries_.insert(entries_.begin() + position, Entry{id, std::move(object)});
    return true;
  }

  // The object of an id (first id compared before the scan); null for an invalid id.
  T* Find(ItemId id, int32_t* index = nullptr) {
    int32_t i = IndexOf(id);
    if (i < 0) return nullptr;
    if (index) *index = i;
    return entries_[size_t(i)].object.get();
  }
  const T* Find(ItemId id, int32_t* index = nullptr) const {
    return const_cast<ObjectTable*>(this)->Find(id, index);
  }
  int32_t IndexOf(ItemId id) const {
    if (!id.valid() || entries_.empty()) return -1;
    if (entries_[0].id == id) return 0;
    for (size_t i = 1; i < entries_.size(); ++i)
      if (entries_[i].id == id) return int32_t(i);
    return -1;
  }
  bool Contains(ItemId id) const { return IndexOf(id) >= 0; }
  T* At(int32_t index) { return InRange(index) ? entries_[size_t(index)].object.get() : nullptr; }
  const T* At(int32_t index) const {
    return InRange(index) ? entries_[size_t(index)].object.get() : nullptr;
  }
  T* FindByName(std::string_view name) { return At(IndexOfName(name)); }
  const T* FindByName(std::string_view name) const { return At(IndexOfName(name)); }

  // Removes and destroys an item, with the cascades of its kind. With `registerNames` the names
  // of the item and of the items its own tables hold go into the removed-name registry.
  bool Remove(ItemId id, bool registerNames = false) {
    int32_t i = IndexOf(id);
    if (i < 0) return false;
    Entry& e = entries_[size_t(i)];
    if (registerNames) {
      if (RemovedNameRegistry* reg = Registry()) {
        RegisterName(*reg, id, e.object->name);
        e.object->RegisterHeldNames(*reg);
      }
    }
    // Take the entry out before the cascade so that nothing it triggers can reach it.
    std::unique_ptr<T> object = std::move(e.object);
    entries_.erase(entries_.begin() + i);
    AfterRemove(id, *object, registerNames);
    return true;
  }
  // Removes `count` items starting at `first`.
  bool RemoveRange(int32_t first, int32_t count, bool registerNames = false) {
    if (first < 0 || count < 0 || count > Count() - first) return false;
    std::vector<ItemId> ids;
    for (int32_t i = first; i < first + count; ++i) ids.push_back(IdAt(i));
    for (ItemId id : ids) Remove(id, registerNames);
    return true;
  }
  // Takes an object out without destroying it and without cascades (moving, undo).
  std::unique_ptr<T> Detach(ItemId id) {
    int32_t i = IndexOf(id);
    if (i < 0) return nullptr;
    std::unique_ptr<T> object = std::move(entries_[size_t(i)].object);
    entries_.erase(entries_.begin() + i);
    return object;
  }

  void Clear() override { entries_.clear(); }

  // Makes this table hold copies of `other`'s objects under the same ids, owned by this table's
  // model (a deep copy of a program).
  void CopyObjectsFrom(const ObjectTable& other) {
    entries_.clear();
    entries_.reserve(other.entries_.size());
    for (const Entry& e : other.entries_) {
      auto object = std::make_unique<T>(*e.object);
      object->SetOwner(owner_);
      entries_.push_back(Entry{e.id, std::move(object)});
    }
  }

 protected:
  // Cascade after an item left the table (the object is destroyed afterwards).
  virtual void AfterRemove(ItemId, T&, bool) {}

 private:
  struct Entry {
    ItemId id;
    std::unique_ptr<T> object;
  };
  bool InRange(int32_t i) const { return i >= 0 && size_t(i) < entries_.size(); }
  static void RegisterName(RemovedNameRegistry& reg, ItemId id, std::string_view name);

  std::vector<Entry> entries_;
};

// Implemented out of line so that this header does not need the registry's definition.
void RegisterRemovedName(RemovedNameRegistry& reg, ItemId id, std::string_view name);

template <class T>
void ObjectTable<T>::RegisterName(RemovedNameRegistry& reg, ItemId id, std::string_view name) {
  RegisterRemovedName(reg, id, name);
}

}  // namespace lumo
