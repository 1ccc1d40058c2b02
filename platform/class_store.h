#pragma once
// The per-user store of class, type-library and category records, standing
// in for the registry keys under Software\Classes that a control library
// writes when it registers itself.
//
// One file, orvanta/classes.conf beside the settings store's registry.conf,
// in the same text format: sections named as the keys ("CLSID\{...}",
// "DROVIPLAYER.DroviPlayerCtrl.1", "TypeLib\{...}\1.0",
// "Component Categories\{...}"), compared without regard to ASCII case.
// Every change is a read-modify-write under an exclusive flock on
// orvanta/classes.conf.lock, and the file is replaced atomically, so two
// programs registering at once lose neither's records and a reader never
// sees half a file.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace class_store {

using Sections = settings_store::Sections;

// The store file: $XDG_CONFIG_HOME/orvanta/classes.conf (default ~/.config).
std::string StoreFile();

// The value name a key's default value is stored under.
inline constexpr const char* kDefaultValue = "@";

// Section names for an identifier written with or without braces.
std::string ClassKey(std::string_view classId);          // "CLSID\{ID}"
std::string TypeLibKey(std::string_view libId, std::string_view version);  // "TypeLib\{ID}\1.0"
std::string CategoryKey(std::string_view categoryId);     // "Component Categories\{ID}"
std::string Braced(std::string_view id);                  // "{ID}", upper-cased

// The whole store; empty sections when the file does not exist yet, nullopt
// when it exists but cannot be read.
std::optional<Sections> Read();

// Runs change on the store under the lock and writes the result when change
// returns true. False when the lock or the file cannot be had or written, or
// when change returns false; the file is then left as it was.
bool Update(const std::function<bool(Sections&)>& change);

// The library that serves a class ("InprocServer32"), by class id (with or
// without braces, any case) or by ProgID.
std::optional<std::string> LibraryForClassId(std::string_view classId);
std::optional<std::string> LibraryForProgId(std::string_view progId);

}  // namespace class_store
