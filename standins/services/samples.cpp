/*
 * Writes text files that pose as infected ones, recognises them again and carries out actions on
 * them. A file's first line holds all that is known of it, so no list is kept: WriteSample makes
 * that line, and Examine reads it back through ParseSample. ActOnSample examines the file anew
 * each time, and a file without the line is never changed.
 */
#include "standins/services/samples.h"

#include <algorithm>
#include <array>

#include "framework/format.h"
#include "framework/path.h"
#include "standins/services/files.h"
#include "standins/services/scan_codes.h"

namespace standin {
namespace {

// The first line is this marker, the kind, the trouble and the name, with a blank between them.
constexpr std::string_view kMarker = "QUORVANE-HARMLESS-SAMPLE";
constexpr std::string_view kLineEnd = "\r\n";
// The marker line and its line end must fit in this many bytes, or Examine takes the file for an
// ordinary one.
constexpr DWORD kMaxLineSize = 256;
constexpr char kBody[] = "This is plain text, made to try out Quorvane Anti-Virus.\r\n";

// In the order of their enumerations.
constexpr std::array kKindWords{"virus", "spyware", "riskware", "hidden"};
// WriteSample uses the enumeration as an index here and TakeWord casts the index back, so a new
// word and its enumerator need the same place.
constexpr std::array kTroubleWords{"plain", "fails", "slow", "restart"};

// Removes one of `words` and its blank from the start of `text`, and gives its index.
template <typename Enumeration, size_t Count>
std::optional<Enumeration> TakeWord(std::string_view& text,
                                    const std::array<const char*, Count>& words) {
  for (size_t index = 0; index < Count; ++index) {
    // Asks for a blank on both sides, so a longer word that merely begins the same does not match.
    // The second blank stays to lead the next word: " virus plain X" becomes " plain X", and then
    // " X".
    const std::string word = std::string(" ") + words[index];
    if (!text.starts_with(word + " ")) continue;
    text.remove_prefix(word.size());
    return static_cast<Enumeration>(index);
  }
  return std::nullopt;
}

std::optional<Sample> ParseSample(std::string_view start) {
  const size_t end = start.find(kLineEnd);
  if (!start.starts_with(kMarker) || end == std::string_view::npos) return std::nullopt;
  std::string_view line = start.substr(kMarker.size(), end - kMarker.size());
  const auto kind = TakeWord<SampleKind>(line, kKindWords);
  const auto trouble = TakeWord<Trouble>(line, kTroubleWords);
  if (!kind || !trouble) return std::nullopt;
  // Skips the blank that TakeWord left, which is sure to be there. The name runs to the line end
  // and may itself contain blanks.
  return Sample{*kind, CString(line.substr(1)), *trouble};
}

// Cuts off the first line, after which Examine no longer sees a sample. The caller must have found
// the marker line beforehand, since the cut relies on a line end.
bool Disinfect(const CString& path) {
  const std::optional<std::string> content = ReadFileStart(path);
  return content && SaveFile(path, content->substr(content->find(kLineEnd) + kLineEnd.size()));
}

// Never over another file: a name that is taken gets a number.
bool MoveAside(const CString& path, const CString& destination) {
  CreateFolders(FolderOf(destination));
  CString candidate = destination;
  // MoveFileA refuses a name that exists, which makes trying and checking one step. If x.exe is
  // taken, x.exe.2 and then x.exe.3 are tried. Other errors end the loop, as a new number would
  // not cure them.
  for (int number = 2; !MoveFileA(path.GetString(), candidate.GetString()); ++number) {
    if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) return false;
    candidate = Format("%s.%d", destination, number);
  }
  return true;
}

// The argument is evaluated first, so this reads the error that the action has just left.
uint32_t ErrorUnless(bool done) { return done ? ERROR_SUCCESS : GetLastError(); }

}  // namespace

bool WriteSample(const CString& path, const Sample& sample) {
  return SaveFile(
      path,
      Format("%s %s %s %s%s%s", kMarker, kKindWords.at(static_cast<size_t>(sample.kind)),
             kTroubleWords.at(static_cast<size_t>(sample.trouble)), sample.name, kLineEnd, kBody));
}

Examination Examine(const CString& path) {
  const std::optional<std::string> start = ReadFileStart(path, kMaxLineSize);
  // The default result means that the file could not be read. A readable file without a marker
  // gives true and no sample.
  if (!start) return {};
  return {true, ParseSample(*start)};
}

uint32_t ActOnSample(const CString& path, uint32_t action, const CString& quarantineFolder) {
  // Checked first, so that a file already gone is told apart from one that refuses.
  if (GetFileAttributesA(path.GetString()) == INVALID_FILE_ATTRIBUTES) return ERROR_FILE_NOT_FOUND;
  const std::optional<Sample> sample = Examine(path).sample;
  // Ordinary files are refused just like samples made to fail. The slow and restart kinds pass,
  // and are treated here like plain ones.
  if (!sample || sample->trouble == Trouble::Fails) return ERROR_ACCESS_DENIED;
  switch (action) {
    case ACTION_DISINFECT: return ErrorUnless(Disinfect(path));
    case ACTION_DELETE: return ErrorUnless(DeleteFileA(path.GetString()) != FALSE);
    case ACTION_RENAME: return ErrorUnless(MoveAside(path, path + kRenamedSuffix));
    case ACTION_QUARANTINE:
      return ErrorUnless(MoveAside(path, JoinPath(quarantineFolder, FileNameOf(path))));
    default: return ERROR_INVALID_FUNCTION;
  }
}

bool LayOutSamples(const CString& folder) {
  const std::pair<const char*, Sample> samples[] = {
      {kVirusSample, {SampleKind::Virus, "Sample.Trojan.Invoice"}},
      {R"(Downloads\screensaver.scr)", {SampleKind::Virus, "Sample.Worm.Aquarium"}},
      {R"(Documents\budget.xls)", {SampleKind::Virus, "Sample.Macro.Ledger"}},
      {R"(Programs\Games\locked.exe)", {SampleKind::Virus, "Sample.Stubborn.B", Trouble::Fails}},
      {kSpywareSample, {SampleKind::Spyware, "SampleBar"}},
      {R"(Programs\DealFinder\deals.exe)", {SampleKind::Spyware, "DealFinder"}},
      {R"(Programs\Tools\remote.exe)", {SampleKind::Riskware, "RemoteHelper"}},
      {R"(Programs\Drivers\veil.sys)", {SampleKind::Hidden, "Sample.Veil"}},
  };
  // Odd numbers become notes and even ones letters, twenty of each: note-01, letter-02 and so on.
  // They hold the body without a marker line, so Examine finds no sample in them.
  constexpr int kOrdinaryFiles = 40;

  bool written = std::ranges::all_of(samples, [&](const auto& each) {
    return WriteSample(JoinPath(folder, each.first), each.second);
  });
  // `written` is part of the condition, so the first file that cannot be saved ends the work and
  // gives false.
  for (int number = 1; written && number <= kOrdinaryFiles; ++number) {
    const char* name = number % 2 == 0 ? R"(Documents\letter-%02d.txt)" : R"(Notes\note-%02d.txt)";
    written = SaveFile(JoinPath(folder, Format(name, number)), kBody);
  }
  return written;
}

// Kept out of LayOutSamples, whose samples are all plain or failing, so a test gets the slow and
// restart kinds only when it asks for them.
bool LayOutLingeringSamples(const CString& folder) {
  return WriteSample(JoinPath(folder, R"(Downloads\archive.exe)"),
                     {SampleKind::Virus, "Sample.Sluggish.C", Trouble::Slow}) &&
         WriteSample(JoinPath(folder, R"(Programs\Tools\resident.dll)"),
                     {SampleKind::Virus, "Sample.Resident.D", Trouble::NeedsRestart});
}

}  // namespace standin
