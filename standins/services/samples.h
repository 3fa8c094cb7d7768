// Harmless text files whose first line says what they pretend to be. They are all that the stand-in
// service finds, and the only files that it ever changes. Any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/cstring.h"

namespace standin {

enum class SampleKind { Virus, Spyware, Riskware, Hidden };

// What becomes of an action on the sample.
enum class Trouble { None, Fails, Slow, NeedsRestart };

struct Sample {
  SampleKind kind = SampleKind::Virus;
  CString name = "Sample.Virus.A";  // The infection, or the family of spyware and riskware.
  Trouble trouble = Trouble::None;

  [[nodiscard]] bool IsSpywareType() const {
    return kind == SampleKind::Spyware || kind == SampleKind::Riskware;
  }
  bool operator==(const Sample&) const = default;
};

// A renamed sample has this after its old name.
constexpr char kRenamedSuffix[] = ".renamed";

bool WriteSample(const CString& path, const Sample& sample);

struct Examination {
  bool readable = false;
  std::optional<Sample> sample{};
};
[[nodiscard]] Examination Examine(const CString& path);

// Carries out an action code and returns 0 or a Windows error code. Disinfecting removes the first
// line. A file that is no sample, or one that fails, is left as it is.
[[nodiscard]] uint32_t ActOnSample(const CString& path, uint32_t action,
                                   const CString& quarantineFolder);

// Fills a folder with some ordinary files and samples of every kind, among them those below.
bool LayOutSamples(const CString& folder);
// Adds those whose action does not end at once: one that is slow, and one that needs a restart.
bool LayOutLingeringSamples(const CString& folder);

constexpr char kVirusSample[] = R"(Downloads\invoice.exe)";
constexpr char kSpywareSample[] = R"(Programs\SampleBar\samplebar.dll)";

}  // namespace standin
