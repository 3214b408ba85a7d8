#pragma once
// Stored values as testers write them, on the command line (--store) and in
// scripts (store KEY VALUE): "3" is an int, "2.5" a float.
#include <string>

#include "platform/store/settings_store.h"

namespace bistro {

// False with `error` saying why ("KEY is empty") for a key the store cannot
// hold or a message could not show on one line.
bool ValidStoreKey(const std::string& key, std::string& error);

// An int, or a float when the text has a decimal point. False with `error`
// naming the value when it is neither, or out of range.
bool ParseStoreValue(const std::string& text, SettingsStore::Value& out, std::string& error);

void PutStoreValue(SettingsStore& store, const std::string& key, const SettingsStore::Value& value);

}  // namespace bistro
