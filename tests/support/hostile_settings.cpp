/*
 * Spoils what the module reads from outside: policy answers, string resources and the catalogue
 * file. Texts and the catalogue are spoilt from construction on, policy answers only after
 * SpoilPolicy, and the destructor brings back the usual answers and the whole catalogue. The
 * random source and the counters are shared by the whole process, so only one HostileSettings may
 * live at a time.
 */
#include "tests/support/hostile_settings.h"

#include <atomic>
#include <optional>

#include "framework/multibyte.h"
#include "framework/path.h"
#include "framework/sync.h"
#include "standins/services/files.h"
#include "tests/support/mischief.h"

namespace test {
namespace {

using namespace standin;

constexpr char kCatalogueName[] = "bundle.xml";

// Texts and answers are asked for on any thread.
CCriticalSection mischiefLock;
// This seed is only a start value: the constructor puts in its own. Whoever draws must hold
// mischiefLock; SpoilCell, Spoil and SpoilGetAnswer take no lock and rely on SpoilAnswer to hold
// it.
Mischief mischief(0);
std::atomic<uint32_t> spoiltAnswers = 0;
std::atomic<uint32_t> spoiltTexts = 0;
std::atomic<uint32_t> spoiltCatalogues = 0;

// It stays loaded, as the module leaves it too.
HMODULE LoadLocalisationLoader() { return LoadLibraryA(BuiltFile("qvlapi.dll").GetString()); }

int WINAPI LoadSpoiltText(HINSTANCE module, UINT id, char* buffer, int size) {
  const int length = LoadStringA(module, id, buffer, size);
  const ScopedLock lock(mischiefLock);
  // A text that does not exist stays missing and uses up no draw.
  if (length == 0 || mischief.OneIn(2)) return length;
  ++spoiltTexts;
  CopyText(buffer, size, mischief.OneIn(2) ? mischief.Text() : mischief.Damaged(buffer));
  // The caller needs the length of what is in the buffer now, which may differ from that of the
  // loaded text.
  return lstrlenA(buffer);
}

// The module reads the whole file once it has opened it. Only the installation folder holds one.
HANDLE WINAPI OpenCatalogue(const char* path, DWORD access, DWORD sharing,
                            SECURITY_ATTRIBUTES* security, DWORD disposition, DWORD flags,
                            HANDLE model) {
  const HANDLE file = CreateFileA(path, access, sharing, security, disposition, flags, model);
  // A failed open ends at the first condition, so the caller still finds the error code that
  // CreateFileA has set.
  if (file != INVALID_HANDLE_VALUE && (access & GENERIC_READ) != 0 &&
      FileNameOf(path).EqualsNoCase(kCatalogueName)) {
    ++spoiltCatalogues;
  }
  return file;
}

// Mostly of the same type, or the module would not look at it.
PolicyValue SpoilCell(const PolicyValue& usual) {
  if (mischief.OneIn(16)) return mischief.OneOf({PolicyValue(), PolicyValue::Binary("\1\2\3")});
  // True for one string in eight, since OneIn(8) must then be true as well, and for seven in eight
  // values of other types. So most strings stay text and most numbers stay numbers.
  if ((usual.type == QVP_TYPE_STRING) == mischief.OneIn(8)) {
    return PolicyValue::Int(static_cast<int>(mischief.Number()));
  }
  return PolicyValue::Text(mischief.OneIn(2) ? mischief.Text() : mischief.Damaged(usual.bytes));
}

PolicyValue Spoil(const PolicyValue& usual) {
  // By the same comparison, one table in 16 becomes a single cell, and one other value in 16
  // becomes a table.
  if ((usual.type == QVP_TYPE_TABLE) == mischief.OneIn(16)) return SpoilCell(usual);
  auto rows = usual.rows;
  rows.resize(mischief.OneOf({0, 1, 3, 40}));
  PolicyValue table = PolicyValue::Table(mischief.OneOf({usual.columns, mischief.Below(8)}), rows);
  for (auto& row : table.rows) {
    for (PolicyValue& cell : row) {
      if (mischief.OneIn(2)) cell = SpoilCell(cell);
    }
  }
  return table;
}

Bytes SpoilGetAnswer(const PolicyManager& policy, const std::string& oid) {
  PolicyEntry entry{oid, Spoil(policy.Get(oid).value_or(PolicyValue())), std::nullopt};
  if (mischief.OneIn(2)) {
    entry.restriction = {mischief.Number(), std::vector<PolicyValue>(mischief.OneOf({0, 1, 50}))};
    for (PolicyValue& choice : entry.restriction->choices) {
      choice = SpoilCell(PolicyValue::Text("europe"));
    }
  }
  return Join({Words({0}), PackGetPackage(entry)});
}

std::optional<Answer> SpoilAnswer(const PolicyManager& policy, const Message& request) {
  const bool isGet = request.id == MSG_POLICY_GET;
  const ScopedLock lock(mischiefLock);
  // The draw comes last, so that other requests leave the random source alone.
  if ((!isGet && request.id != MSG_POLICY_SET) || mischief.OneIn(2)) return std::nullopt;
  ++spoiltAnswers;
  Answer answer{mischief.OneIn(16) ? mischief.Number() : QVMA_OK, Words({0})};
  if (isGet) answer.data = SpoilGetAnswer(policy, UnpackOid(request.data).value_or(""));
  if (mischief.OneIn(4)) mischief.Damage(answer.data);
  return answer;
}

}  // namespace

HostileSettings::HostileSettings(Product& product, HMODULE module, uint32_t seed)
    : product(product),
      cataloguePath(JoinPath(product.installation.Folder(), kCatalogueName)),
      catalogue(ReadWholeFile(BuiltFile(kCatalogueName)).value_or("")),
      texts("LoadStringA", LoadSpoiltText, LoadLocalisationLoader()),
      catalogueReads("CreateFileA", OpenCatalogue, module) {
  {
    const ScopedLock lock(mischiefLock);
    mischief = Mischief(seed);
  }
  SpoilCatalogue();
  // The catalogue is spoilt before the first read is counted.
  spoiltAnswers = 0;
  spoiltTexts = 0;
  spoiltCatalogues = 0;
}

HostileSettings::~HostileSettings() {
  product.policy.AnswerAsUsual();
  SaveFile(cataloguePath, catalogue);
}

void HostileSettings::SpoilPolicy() const {
  product.policy.SetOverride(
      [&policy = product.policy](const Message& request) { return SpoilAnswer(policy, request); });
}

// It fails while the module reads the file, which is then still spoilt.
void HostileSettings::SpoilCatalogue() const {
  const ScopedLock lock(mischiefLock);
  // Each damage starts from the whole text, so it does not pile up over many calls.
  SaveFile(cataloguePath, mischief.Damaged(catalogue));
}

// The counters are read one by one, so they belong together only while the module reads nothing.
SpoiltReads HostileSettings::Reads() { return {spoiltAnswers, spoiltTexts, spoiltCatalogues}; }

}  // namespace test
