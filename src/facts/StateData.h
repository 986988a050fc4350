// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The facts and artwork geometry of the 50 states: a built-in table of 50 rows, parsed once
// into a dictionary of text values and looked up by state ID and column name.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/TavObject.h"

class StateData : public TavObject {
 public:
  static constexpr int kStateCount = 50;

  std::string kVersion;

  using TavObject::Set;
  void Set(TavObject* pParent, int pVersionMajor, int pVersionMinor, int pVersionPatch);
  // Parses one row of the table and stores its values; false for a row it cannot read.
  bool AddState(const std::string& pStateData);

  std::string GetData(int pState, const std::string& pKey) const;
  std::string GetData(const std::string& pState, const std::string& pKey) const;
  std::string NameFromID(int pStateID) const { return GetData(pStateID, "name"); }
  std::string CapitalFromID(int pStateID) const { return GetData(pStateID, "capital"); }
  std::string AbbrevFromID(int pStateID) const { return GetData(pStateID, "abbrev"); }
  std::string NicknameFromID(int pStateID) const { return GetData(pStateID, "nickname"); }
  std::string LandmarksFromID(int pStateID) const { return GetData(pStateID, "landmarks"); }
  std::string CitiesFromID(int pStateID) const { return GetData(pStateID, "cities"); }
  std::string CitiesOtherFromID(int pStateID) const { return GetData(pStateID, "cities2"); }
  std::string BorderStates(int pStateID) const { return GetData(pStateID, "borderstates"); }
  // The picture names of the 50 states in ID order, of the one set this screen size loads
  // (global::StateFileName): what anything that loads or packs all state pictures asks for.
  std::vector<std::string> StatePictureNames() const;

  int RandomState(const std::string& pExclude) const;
  int RandomState() const { return RandomState(""); }
  int RandomState(const std::string& pExclude, int pSize) const { return RandomState(pExclude); }

  std::string BorderCanada(const std::string& pExclude) const;
  std::string BorderMexico(const std::string& pExclude) const;
  // The states whose only border with Canada runs through water (the Great Lakes).
  std::string BorderCanadaByWater() const;
  // The states met only across water, and the other states the state's landmarks reach into:
  // never right answers, never offered as wrong ones either.
  std::string WaterBorderStates(int pStateID) const { return GetData(pStateID, "borderwater"); }
  std::string LandmarkStates(int pStateID) const { return GetData(pStateID, "landmarkstates"); }
  std::string StatesWithLandmarks();
  std::string StatesWithCities();
  std::string StatesWithoutCity(const std::string& pCityName);

  void Destroy() override;
  const char* ClassName() const override { return "StateData"; }

  // The table compiled into the game.
  static std::string_view BuiltInTable();
  // How many rows were loaded.
  int RowCount() const { return rows_; }

 private:
  std::string BorderList(const char* column, const std::string& pExclude) const;
  // A derived list kept in the store under `key`, computed by `compute` when missing.
  template <class F>
  std::string Cached(const std::string& key, F compute);

  std::unordered_map<std::string, std::string> dData;
  // Answers already worked out in this run, so repeated questions skip the store.
  std::unordered_map<std::string, std::string> memo_;
  int rows_ = 0;
};
