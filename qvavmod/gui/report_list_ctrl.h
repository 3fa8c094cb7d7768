// A report list that paints its own cells, so that each can have an image, colours, a link, a
// progress bar or a check box. Only the thread of its window may use it.
//
// An operation on a row or column that is not there, or on a row that was inserted past this class,
// fails and changes nothing. A setter repaints its cell at once, unless redrawing is off.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/list_ctrl.h"

struct ReportCell {
  static constexpr int kNoImage = -1;
  static constexpr int kNoCheckBox = -1;
  static constexpr int kUnchecked = 0;
  static constexpr int kChecked = 1;

  bool bold = false;
  int image = kNoImage;
  bool link = false;
  CString linkTarget;
  COLORREF textColour = 0;
  COLORREF backColour = 0;
  bool progress = false;
  bool textVisible = true;
  int percent = 0;
  // Set by the painter while the text does not fit.
  CString tooltipText;
  int checkState = kNoCheckBox;
  // The text names a file or a path, so a cut must leave its end to be seen.
  bool fileName = false;
};

struct ReportRow {
  bool enabled = true;
  bool pathEllipsis = false;
  uint32_t data = 0;
  std::vector<ReportCell> cells;
};

class CReportListCtrl : public CListCtrl {
 public:
  static constexpr int kNoColumn = -1;
  static constexpr uint32_t kNoRowData = UINT32_MAX;
  // Stands for the system's window or window-text colour.
  static constexpr COLORREF kDefaultColour = CLR_INVALID;

  CReportListCtrl();

  // -1 without a header.
  [[nodiscard]] int GetColumnCount() const;
  [[nodiscard]] bool IsValidColumn(int column) const;
  [[nodiscard]] bool IsValidRow(int row) const;

  // Rows. Inserting gives the new row's index, or `kNoRow`. A list with a sorting style chooses the
  // place itself, except while redrawing is off: whoever fills it then sorts it afterwards.
  int InsertRow(int row, const CString& text);
  int InsertRowWithColors(int row, const CString& text, COLORREF textColour, COLORREF backColour);
  int InsertRowWithImage(int row, const CString& text, int image);
  // The item's own data word is the control's, so the description's is not used.
  int InsertItem(const LVITEMA& item);
  bool SetItem(const LVITEMA& item);
  bool DeleteRow(int row);
  bool DeleteAllItems();

  [[nodiscard]] uint32_t GetRowData(int row) const;
  bool SetRowData(int row, uint32_t data);
  bool SetRowEnabled(int row, bool enabled);
  [[nodiscard]] bool IsRowEnabled(int row) const;
  bool SetRowPathEllipsis(int row, bool pathEllipsis);
  [[nodiscard]] bool GetRowPathEllipsis(int row) const;

  // Cells.
  bool SetItemText(int row, int column, const CString& text);
  bool SetCellImage(int row, int column, int image);
  [[nodiscard]] int GetCellImage(int row, int column) const;
  bool SetCellColors(int row, int column, COLORREF textColour, COLORREF backColour);
  bool SetCellBold(int row, int column, bool bold);
  [[nodiscard]] bool IsCellBold(int row, int column) const;
  bool SetCellTextVisible(int row, int column, bool visible);
  // A link with an empty target only looks like one: its clicks go to the parent.
  bool SetCellLink(int row, int column, CString target);
  bool ClearCellLink(int row, int column);
  // A file name or a path is cut inside, keeping its last extension whole, as are all the texts of
  // a row with path ellipsis. Other texts lose their end.
  bool SetCellFileName(int row, int column, bool fileName);
  // Holds until the cell's text is painted again.
  bool SetCellTooltip(int row, int column, const CString& text);

  // `SetProgressCell` and `SetCheck` append a row when `row` is behind the last one.
  bool SetProgressCell(int row, int column);
  void SetProgress(int row, int column, int percent);
  void ClearProgressCell(int row, int column);
  bool SetCheck(int row, int column, int state);
  [[nodiscard]] int GetCheck(int row, int column) const;
  [[nodiscard]] int CountChecked(int column) const;

  // `kind` is an LVIR_ value.
  bool GetCellRect(int row, int column, int kind, CRect& rect) const;
  // Changes the colours that are passed in to those that the cell is painted with now.
  void GetCellColors(int row, int column, COLORREF& textColour, COLORREF& backColour) const;
  [[nodiscard]] bool IsPointOnCellText(int row, int column, POINT point) const;
  void InvalidateCell(int row, int column);
  void RefreshSystemColors();

  // Sorting. Equal rows keep their order.
  void SetSortColumn(int column, bool sortAscending);
  void ToggleSortColumn(int column);
  virtual bool Sort();
  void Resort();
  void SetSortingDisabled(bool disabled);
  [[nodiscard]] int GetSortColumn() const { return sortColumn; }
  [[nodiscard]] int GetPreviousSortColumn() const { return previousSortColumn; }
  [[nodiscard]] bool IsSortAscending() const { return ascending; }

  // Selecting and finding. Finding walks the rows.
  void SelectRow(int row, bool clearSelection);
  [[nodiscard]] int GetFirstSelectedRow() const;
  [[nodiscard]] int FindRowByData(uint32_t data) const;
  [[nodiscard]] int FindRowByText(const CString& text) const;

  // True once, and only before the control is bound to its window.
  bool IsFirstInit();

  // Describes the tool of the cell under the point and gives its id, or -1 off the cells.
  virtual int OnToolHitTest(POINT point, TTTOOLINFOA& tool) const;
  bool PreTranslateMessage(MSG& message) override;

 protected:
  [[nodiscard]] const MessageMap& GetMessageMap() const override;
  void PreSubclassWindow() override;

  // Fills the cell and draws its image. Gives the width that the image takes.
  virtual int DrawCellImage(int row, int column, HDC dc, const CRect& rect, const ReportCell& cell);

 private:
  // What stands before an image, a check box and a text.
  static constexpr int kCellMargin = 6;

  struct SystemColours {
    COLORREF buttonFace = 0;
    COLORREF greyText = 0;
    COLORREF highlight = 0;
    COLORREF highlightText = 0;
    COLORREF window = 0;
    COLORREF windowText = 0;
  };

  struct CellColours {
    COLORREF text = 0;
    COLORREF back = 0;
  };

  struct KnownRow {
    int index = kNoRow;
    LPARAM key = 0;
    ReportRow* record = nullptr;
  };

  int InsertWithCells(LVITEMA item, const ReportCell& cell);
  [[nodiscard]] int FindOrAppendRow(int row, int column);
  [[nodiscard]] ReportCell MakeCell(COLORREF textColour, COLORREF backColour) const;
  [[nodiscard]] ReportRow* FindRow(int row) const;
  // The row whose item data the caller has read already.
  ReportRow* FindRow(int row, LPARAM key) const;
  [[nodiscard]] ReportCell* FindCell(int row, int column) const;
  template <typename Change>
  bool ChangeCell(int row, int column, Change change);
  bool SetRowFlag(int row, bool ReportRow::*flag, bool value);
  void InvalidateRow(int row);
  LRESULT OnRowsMoving();
  void OnRowCountChanged(const NMHDR& notification);
  LRESULT OnColumnsChanging();
  void OnSetRedraw(WPARAM redraw, LPARAM unused);
  void OnDestroy();
  void OnSysColorChange();

  void OnPaint();
  LRESULT OnCustomDraw(const NMLVCUSTOMDRAW& draw);
  void DrawCell(int row, int column, HDC dc, ReportCell& cell);
  void DrawCellText(int row, int column, HDC dc, const CRect& rect, ReportCell& cell);
  void DrawProgressCell(int row, int column, HDC dc, const CRect& rect, const ReportCell& cell);
  void DrawCheckCell(int row, int column, HDC dc, const CRect& rect, const ReportCell& cell);
  CellColours FillCell(int row, int column, HDC dc, const CRect& rect) const;
  [[nodiscard]] SIZE GetImageSize(const ReportCell& cell) const;

  void OnColumnClick(const NMLISTVIEW& click);
  void SortAndMark(int column, bool sortAscending);

  bool OnClick(const NMITEMACTIVATE& click);
  void OnMouseMove(WPARAM keys, LPARAM position);
  [[nodiscard]] const ReportCell* FindEnabledCell(ListCell place) const;
  void TrackTool(POINT point);
  LRESULT OnButtonWheelOrKey();
  void DropTool();
  template <typename Request>
  bool OnToolTipText(Request& request);

  SystemColours colours;
  int sortColumn = kNoColumn;
  int previousSortColumn = kNoColumn;
  bool ascending = true;
  bool sortingDisabled = false;
  bool firstInit = true;
  DWORD suspendedSortStyle = 0;
  // Asking the theme is slow, so it is asked once for each painting.
  mutable std::optional<COLORREF> linkColour;

  // By the key that is the row's item data. Lookups add the cells of columns that came later.
  mutable std::unordered_map<LPARAM, ReportRow> rows;
  LPARAM lastKey = 0;
  // Filling a row calls several setters: these spare each of them its questions to the window.
  mutable KnownRow knownRow;
  mutable std::optional<int> knownColumnCount;

  CWnd tooltip;
  std::optional<TTTOOLINFOA> currentTool;
  // The tooltip reads its text after the notification has returned.
  std::string shownTip;
  std::wstring shownWideTip;
};
