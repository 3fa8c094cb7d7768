/*
 * Copies the built product into a temporary folder, starts the neighbours on it and supplies the
 * files that scans find. The waiting functions poll a log until it holds the n-th entry and then
 * return that entry.
 */
#include "tests/support/product.h"

#include <doctest/doctest.h>

#include "framework/format.h"
#include "framework/path.h"
#include "standins/services/files.h"
#include "tests/support/wait.h"

namespace test {
namespace {

constexpr const char* kInstalledFiles[] = {"policy.txt",   "bundle.xml",  R"(QVAVURES\qvavmod.eng)",
                                           "updfetch.exe", "qvavgui.exe", "qvhelp.exe"};

CString Install(const TempFolder& temp) {
  CString folder = temp.AddFolder("Product");
  for (const char* name : kInstalledFiles) {
    const CString copy = JoinPath(folder, name);
    // Some names include a subfolder, which `CopyFileA` would not create.
    standin::CreateFolders(FolderOf(copy));
    if (!CopyFileA(BuiltFile(name).GetString(), copy.GetString(), TRUE)) {
      FAIL("cannot install ", std::string(name));
    }
  }
  return folder;
}

}  // namespace

// `Install` can use `temp` here because `Machine` is the first base and is already built.
Product::Product() : Neighbours(Install(temp), temp.Path()) {
  // Both settings are made before the start, so they hold from the first request on.
  service.ConfineDriveScans();
  service.SetSlowActionTime(INFINITE);
  REQUIRE(Neighbours::Start());
}

CString Product::AddSample(std::string_view name, const standin::Sample& sample) const {
  CString path = JoinPath(samplesFolder, name);
  if (!standin::WriteSample(path, sample)) FAIL("cannot write ", path);
  return path;
}

CString Product::AddCleanFile(std::string_view name) const {
  CString path = JoinPath(samplesFolder, name);
  if (!standin::SaveFile(path, "Nothing to find here.")) FAIL("cannot write ", path);
  return path;
}

standin::ScanRequest Product::WaitForRequest(size_t nth) const {
  if (!WaitUntil([&] { return service.Requests().size() >= nth; })) {
    FAIL("request ", nth, " did not come, or cannot be decoded");
  }
  // `nth` counts from 1, so the first request is at index 0.
  return service.Requests().at(nth - 1);
}

standin::Message WaitForMessage(const standin::BusPeer& peer, uint32_t id, size_t nth) {
  // Counts the whole log, so a message that came before this call is found too.
  if (!WaitUntil([&] { return peer.Count(id) >= nth; })) {
    FAIL(Format("message %u with the id %08X did not reach %s", nth, id, peer.Oid()));
  }
  return peer.Received(id).at(nth - 1);
}

}  // namespace test
