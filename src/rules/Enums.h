/*
 * Defines the shared enumerations and, for each, the EnumTraits table that ToName, FromName and
 * FromNumber search. Numbers and name texts both matter to stored data, so renumbering or renaming
 * a member changes how existing data is read. A new member needs a table row as well: without one
 * ToName writes its bare number, and FromName then finds no member for that number.
 */
#pragma once
// The enumerations that more than one part of the game stores or compares.
// Classes that own one in the design re-export it under their own name
// (_Monster::enumElement, ObjectSaved::enumCategory, ...).
#include "rules/EnumText.h"

// None is 0, so a value-initialised element is None.
enum class enumElement : int {
  None = 0, Fire = 1, Water = 2, Nature = 3, Wind = 4, Earth = 5, Holy = 6, Dark = 7,
  Flying = 8, Ice = 9, Robot = 10, Fighting = 11, Poison = 12, Electric = 13, Magic = 14,
};

// At which battle event a monster kind's ability hook runs; IsDummy marks a
// practice dummy that does not act.
enum class EnumTag : int {
  // There is no empty member: a zero-initialised tag equals AbilityDead, so absence has to be
  // expressed in another way.
  AbilityDead = 0, AbilitySummon = 1, AbilityOnKill = 2, AbilityOnSummonOther = 3,
  AbilityOnDealDamage = 4, AbilityOnOtherDead = 5, IsDummy = 6,
};

// Enemy has the highest number, so a comparison by number ranks it above Myth.
enum class RarityName : int { Common = 0, Uncommon = 1, Rare = 2, Legendary = 3, Myth = 4, Enemy = 5 };

// Uses the same numbers 0 to 5 as RarityName but is a separate type; 3 is Purple here and
// Legendary there, and the compiler won't convert one to the other without a cast.
enum class ItemRarityColor : int { Brown = 0, Blue = 1, Green = 2, Purple = 3, Red = 4, Orange = 5 };

// 0 is HP, a real stat, so zero can't stand for "no stat".
enum class EnumItemStats : int {
  HP = 0, Attack = 1, Luck = 2, Aspd = 3, Move = 4, Range = 5, Cooldown = 6, Cost = 7,
  ReduceIncomingDamage = 8, NonEquipment = 9, FirstAttackCritical = 10, PoisonAttack = 11,
  RangePlus = 12, IncreaseIncomingDamage = 13, RegenHP = 14, DeadHealing = 15,
  SurviveLethal = 16, Evasion = 17, GainAttack = 18,
};

// Category of a saved value; the daily-reset rules key off it.
enum class enumCategory : int {
  // PlayerProgress is the category under which ProfileSaver stores "LastPlay" and "HexSaveCloud".
  None = 0, Guild = 1, Hero = 2, Achievement = 3, PlayerProgress = 4, RefreshDaily = 5,
  RefreshWeekly = 6, RefreshMonthly = 7, GameEvent = 8, ReduceDaily = 9,
};

// Zero is a real objective here too, SummonMonster.
enum class enumQuestObjective : int {
  SummonMonster = 0, ClearStages = 1, CollectItem = 2, WatchAds = 3, DefeatEnemies = 4,
};

// Lookups compare the stored value and don't index by it, so row order is free, but the first
// match wins and values and names must stay unique. "Ice" matches its row by name; "9" matches no
// name, is parsed as 9 and also gives Ice; "fire" gives nothing, as case counts.
template <>
struct EnumTraits<enumElement> {
  static constexpr std::pair<enumElement, const char*> names[] = {
      {enumElement::None, "None"},     {enumElement::Fire, "Fire"},       {enumElement::Water, "Water"},
      {enumElement::Nature, "Nature"}, {enumElement::Wind, "Wind"},       {enumElement::Earth, "Earth"},
      {enumElement::Holy, "Holy"},     {enumElement::Dark, "Dark"},       {enumElement::Flying, "Flying"},
      {enumElement::Ice, "Ice"},       {enumElement::Robot, "Robot"},     {enumElement::Fighting, "Fighting"},
      {enumElement::Poison, "Poison"}, {enumElement::Electric, "Electric"}, {enumElement::Magic, "Magic"},
  };
};

// The general EnumTraits is declared without a body, so using ToName or FromName on an enumeration
// that lacks a specialisation like this one fails to compile.
template <>
struct EnumTraits<EnumTag> {
  static constexpr std::pair<EnumTag, const char*> names[] = {
      {EnumTag::AbilityDead, "AbilityDead"},
      {EnumTag::AbilitySummon, "AbilitySummon"},
      {EnumTag::AbilityOnKill, "AbilityOnKill"},
      {EnumTag::AbilityOnSummonOther, "AbilityOnSummonOther"},
      {EnumTag::AbilityOnDealDamage, "AbilityOnDealDamage"},
      {EnumTag::AbilityOnOtherDead, "AbilityOnOtherDead"},
      {EnumTag::IsDummy, "IsDummy"},
  };
};

// Covers 0 to 5; FromNumber(6) gives nothing, and ReadEnum then refuses the value and keeps the
// old one.
template <>
struct EnumTraits<RarityName> {
  static constexpr std::pair<RarityName, const char*> names[] = {
      {RarityName::Common, "Common"},       {RarityName::Uncommon, "Uncommon"}, {RarityName::Rare, "Rare"},
      {RarityName::Legendary, "Legendary"}, {RarityName::Myth, "Myth"},         {RarityName::Enemy, "Enemy"},
  };
};

template <>
struct EnumTraits<ItemRarityColor> {
  static constexpr std::pair<ItemRarityColor, const char*> names[] = {
      {ItemRarityColor::Brown, "Brown"},   {ItemRarityColor::Blue, "Blue"}, {ItemRarityColor::Green, "Green"},
      {ItemRarityColor::Purple, "Purple"}, {ItemRarityColor::Red, "Red"},   {ItemRarityColor::Orange, "Orange"},
  };
};

// Two-digit numbers work as text too: "18" is built up as 1, then 1 * 10 + 8, and gives
// GainAttack.
template <>
struct EnumTraits<EnumItemStats> {
  static constexpr std::pair<EnumItemStats, const char*> names[] = {
      {EnumItemStats::HP, "HP"},
      {EnumItemStats::Attack, "Attack"},
      {EnumItemStats::Luck, "Luck"},
      {EnumItemStats::Aspd, "Aspd"},
      {EnumItemStats::Move, "Move"},
      {EnumItemStats::Range, "Range"},
      {EnumItemStats::Cooldown, "Cooldown"},
      {EnumItemStats::Cost, "Cost"},
      {EnumItemStats::ReduceIncomingDamage, "ReduceIncomingDamage"},
      {EnumItemStats::NonEquipment, "NonEquipment"},
      {EnumItemStats::FirstAttackCritical, "FirstAttackCritical"},
      {EnumItemStats::PoisonAttack, "PoisonAttack"},
      {EnumItemStats::RangePlus, "RangePlus"},
      {EnumItemStats::IncreaseIncomingDamage, "IncreaseIncomingDamage"},
      {EnumItemStats::RegenHP, "RegenHP"},
      {EnumItemStats::DeadHealing, "DeadHealing"},
      {EnumItemStats::SurviveLethal, "SurviveLethal"},
      {EnumItemStats::Evasion, "Evasion"},
      {EnumItemStats::GainAttack, "GainAttack"},
  };
};

// Names are compared whole, so RefreshDaily and ReduceDaily can't be confused, and a text such as
// "RefreshDaily2" gives nothing instead of the nearest member.
template <>
struct EnumTraits<enumCategory> {
  static constexpr std::pair<enumCategory, const char*> names[] = {
      {enumCategory::None, "None"},
      {enumCategory::Guild, "Guild"},
      {enumCategory::Hero, "Hero"},
      {enumCategory::Achievement, "Achievement"},
      {enumCategory::PlayerProgress, "PlayerProgress"},
      {enumCategory::RefreshDaily, "RefreshDaily"},
      {enumCategory::RefreshWeekly, "RefreshWeekly"},
      {enumCategory::RefreshMonthly, "RefreshMonthly"},
      {enumCategory::GameEvent, "GameEvent"},
      {enumCategory::ReduceDaily, "ReduceDaily"},
  };
};

// Keep each text equal to its member's name: a changed text makes FromName miss entries already
// stored under the old one.
template <>
struct EnumTraits<enumQuestObjective> {
  static constexpr std::pair<enumQuestObjective, const char*> names[] = {
      {enumQuestObjective::SummonMonster, "SummonMonster"},
      {enumQuestObjective::ClearStages, "ClearStages"},
      {enumQuestObjective::CollectItem, "CollectItem"},
      {enumQuestObjective::WatchAds, "WatchAds"},
      {enumQuestObjective::DefeatEnemies, "DefeatEnemies"},
  };
};
