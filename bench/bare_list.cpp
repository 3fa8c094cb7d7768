#include "bench/bare_list.h"

#include "framework/format.h"
#include "tests/support/list_window.h"
#include "tests/support/ratio.h"

namespace {

int CALLBACK CompareNames(LPARAM first, LPARAM second, LPARAM /*unused*/) {
  const std::string_view name = *reinterpret_cast<const CString*>(first);
  return name.compare(*reinterpret_cast<const CString*>(second));
}

}  // namespace

std::vector<CString> MakeNames(int count) {
  constexpr int kStride = 7919;
  std::vector<CString> names;
  for (int row = 0; row < count; ++row)
    names.push_back(Format("File%d.exe", row * kStride % count));
  return names;
}

double TimeBareList(const std::vector<CString>& names) {
  std::optional<CListCtrl> maker(std::in_place);
  const test::ListWindow window(*maker);
  const Window list(CreateWindowExA(0, WC_LISTVIEWA, "", maker->GetStyle(), 0, 0,
                                    window.GetClientRect().Width(), window.GetClientRect().Height(),
                                    window.GetSafeHwnd(), nullptr, nullptr, nullptr));
  maker.reset();
  LVCOLUMNA column{};
  column.mask = LVCF_WIDTH;
  column.cx = test::ListWindow::kColumnWidth;
  for (WPARAM index = 0; index < 3; ++index) list.Send(LVM_INSERTCOLUMNA, index, &column);

  const test::Stopwatch watch;
  list.Send(WM_SETREDRAW, FALSE);
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  for (const CString& name : names) {
    item.pszText = const_cast<char*>(name.GetString());
    item.lParam = reinterpret_cast<LPARAM>(&name);
    item.iSubItem = 0;
    const auto row = static_cast<WPARAM>(list.Send(LVM_INSERTITEMA, 0, &item));
    for (item.iSubItem = 1; item.iSubItem < 3; ++item.iSubItem) {
      list.Send(LVM_SETITEMTEXTA, row, &item);
    }
    ++item.iItem;
  }
  list.Send(WM_SETREDRAW, TRUE);
  list.Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareNames));
  return watch.Seconds();
}
