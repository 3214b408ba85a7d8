/*
 * Checks the rules of the settings store on its in-memory form: defaults for missing keys, one
 * kind per key, deletion, sorted listing and flushing. Values go in through the setters and are
 * read back through the typed getters or Entries(). A getter answers with the caller's default
 * when the key is missing or holds the other kind.
 */
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace bistro {
namespace {

using Kind = SettingsStore::Kind;

TEST(MemoryStoreTest, MissingKeysGiveTheDefault) {
  MemoryStore store;
  EXPECT_EQ(store.GetInt("money"), 0);
  EXPECT_EQ(store.GetInt("money", 30), 30);
  EXPECT_EQ(store.GetFloat("PlayerX"), 0.0f);
  EXPECT_EQ(store.GetFloat("PlayerX", 6.0f), 6.0f);
  EXPECT_FALSE(store.HasKey("money"));
}

TEST(MemoryStoreTest, AKeyIsReadOnlyAsTheKindItWasWritten) {
  MemoryStore store;
  store.SetInt("day", 3);
  store.SetFloat("PlayerY", 2.5f);

  EXPECT_EQ(store.GetInt("day", -1), 3);
  // The default of -1 differs from the stored 3, so getting it back shows that an int is not
  // converted to a float.
  EXPECT_EQ(store.GetFloat("day", -1.0f), -1.0f);
  EXPECT_EQ(store.GetFloat("PlayerY", -1.0f), 2.5f);
  EXPECT_EQ(store.GetInt("PlayerY", -1), -1);
  EXPECT_TRUE(store.HasKey("day"));
  EXPECT_TRUE(store.HasKey("PlayerY"));

  // Writing the other kind replaces the key rather than adding a twin.
  store.SetFloat("day", 4.0f);
  EXPECT_EQ(store.GetInt("day", -1), -1);
  EXPECT_EQ(store.GetFloat("day"), 4.0f);
  EXPECT_EQ(store.Entries().size(), 2u);
}

TEST(MemoryStoreTest, DeleteKeyForgetsTheKey) {
  MemoryStore store;
  store.SetInt("money", 500);
  store.DeleteKey("money");
  // Deleting a key that was not set is allowed and does nothing.
  store.DeleteKey("never-set");
  EXPECT_FALSE(store.HasKey("money"));
  EXPECT_EQ(store.GetInt("money", 30), 30);
  EXPECT_TRUE(store.Entries().empty());
}

TEST(MemoryStoreTest, EntriesAreSortedByKey) {
  MemoryStore store;
  store.SetInt("money", 30);
  store.SetFloat("PlayerZ", -1.5f);
  store.SetInt("MainMissionID", 2);
  store.SetInt("", 7);

  std::vector<SettingsStore::Entry> entries = store.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].key, "");
  // The order goes by character code, so capitals come before small letters and "PlayerZ" stands
  // ahead of "money".
  EXPECT_EQ(entries[1].key, "MainMissionID");
  EXPECT_EQ(entries[1].kind, Kind::Int);
  EXPECT_EQ(entries[1].intValue, 2);
  EXPECT_EQ(entries[2].key, "PlayerZ");
  EXPECT_EQ(entries[2].kind, Kind::Float);
  EXPECT_EQ(entries[2].floatValue, -1.5f);
  EXPECT_EQ(entries[3].key, "money");
}

TEST(MemoryStoreTest, FlushIsCountedAndKeepsValues) {
  MemoryStore store;
  // Flush() is called through the interface, as users of a store do; the counter belongs to
  // MemoryStore.
  SettingsStore& settings = store;
  settings.SetInt("money", 45);
  EXPECT_EQ(store.flushCount(), 0u);
  settings.Flush();
  settings.Flush();
  EXPECT_EQ(store.flushCount(), 2u);
  EXPECT_EQ(settings.GetInt("money"), 45);
}

}  // namespace
}  // namespace bistro
