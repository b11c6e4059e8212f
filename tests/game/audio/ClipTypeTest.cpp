/*
 * Pins the numbering, names, asset paths and mixer groups of the clip types. Most tests walk the
 * list returned by AllClipTypes, so the test that proves the list runs without gaps from 0 to 61
 * supports the rest. Path and mixer group are compared with rules restated here, with their
 * exceptions spelled out, and names are also turned back into types.
 */
#include "game/audio/ClipType.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Audio::ClipType;

// Both ends of each numbered run are sampled, so adding or removing a member inside a run shifts
// its last value: Death1 is 33 and Death9 is 41, nine in a row.
TEST(ClipType, MembersCarryTheirNumbers) {
  const struct {
    ClipType Type;
    int Value;
  } cases[] = {
      {ClipType::None, 0},          {ClipType::BowDraw, 1},       {ClipType::MusicMenu, 7},
      {ClipType::InGameClick, 10},  {ClipType::Trap, 17},         {ClipType::CastleAmbient, 25},
      {ClipType::ArrowWhoosh1, 26}, {ClipType::ArrowWhoosh6, 31}, {ClipType::CastleIndoorAmbient, 32},
      {ClipType::Death1, 33},       {ClipType::Death9, 41},       {ClipType::Pain1, 42},
      {ClipType::Pain5, 46},        {ClipType::CastleDoor, 47},   {ClipType::FlameArrow, 49},
      {ClipType::MetalHit1, 50},    {ClipType::MetalHit6, 55},    {ClipType::FleshHit1, 56},
      {ClipType::FleshHit6, 61},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.Type), c.Value) << Audio::ClipTypeName(c.Type);
}

TEST(ClipType, AllMembersAreListedInOrder) {
  const auto all = Audio::AllClipTypes();
  ASSERT_EQ(all.size(), 62u);
  // Index equal to value rules out gaps, duplicates and reordering at once.
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(static_cast<size_t>(all[i]), i);
}

TEST(ClipType, PathIsAudioFolderAndMemberNameExceptTwo) {
  for (ClipType type : Audio::AllClipTypes()) {
    const std::string name(Audio::ClipTypeName(type));
    ASSERT_FALSE(name.empty());
    std::string expected = "Audio/" + name;
    // None still has a name, but its path is empty.
    if (type == ClipType::None) expected = "";
    if (type == ClipType::InGameClick) expected = "Audio/InGameClicks";
    if (type == ClipType::Trap) expected = "Audio/TrapOpened";
    EXPECT_EQ(Audio::ClipTypePath(type), expected) << name;
  }
}

TEST(ClipType, OnlyTheTwoMusicLoopsPlayThroughMusic) {
  for (ClipType type : Audio::AllClipTypes()) {
    const bool music = type == ClipType::MusicMenu || type == ClipType::MusicWar;
    const std::string expected = type == ClipType::None ? "" : music ? "Music" : "SFX";
    EXPECT_EQ(Audio::ClipTypeMixerGroup(type), expected) << Audio::ClipTypeName(type);
  }
}

TEST(ClipType, NamesRoundTrip) {
  for (ClipType type : Audio::AllClipTypes())
    EXPECT_EQ(Audio::ClipTypeFromName(Audio::ClipTypeName(type)), type);
}

TEST(ClipType, UnknownNamesAndValuesFindNothing) {
  // Lookup is exact and takes the member name: wrong case, a number past the run, a file name and
  // a path all give no value.
  for (const char* name : {"", "bowdraw", "Death10", "InGameClicks", "Audio/BowDraw"})
    EXPECT_FALSE(Audio::ClipTypeFromName(name).has_value()) << name;
  // -1 and 62 lie just outside the two ends of the valid range.
  for (int value : {-1, 62, 1000}) {
    const auto type = static_cast<ClipType>(value);
    EXPECT_EQ(Audio::ClipTypeName(type), "");
    EXPECT_EQ(Audio::ClipTypePath(type), "");
    EXPECT_EQ(Audio::ClipTypeMixerGroup(type), "");
  }
}

} // namespace
