// CReportListCtrl: how it paints its cells.
#include <algorithm>
#include <cstdlib>

#include "framework/gdi.h"
#include "qvavmod/gui/report_list_ctrl.h"
#include "qvavmod/gui/text_fit.h"
#include "qvavmod/gui/theme.h"

namespace {

// How far the sort column's shade lies from the window's colour, and how far apart in brightness a
// link and its background must be to be read.
constexpr int kSortShadeStep = 8;
constexpr int kLegibleLinkContrast = 96;

// Outermost first.
constexpr COLORREF kProgressFrames[] = {RGB(104, 104, 104), RGB(190, 190, 190), RGB(239, 239, 239)};
// Top to bottom.
constexpr COLORREF kSegmentRows[] = {RGB(171, 237, 172), RGB(78, 218, 80), RGB(46, 211, 49),
                                     RGB(66, 215, 69), RGB(142, 231, 144)};
constexpr COLORREF kUnfilledColour = RGB(255, 255, 255);
constexpr int kSegmentGap = 2;
constexpr int kSegmentWidth = 6;
constexpr int kFullPercent = 100;

constexpr int kCheckFrameWidth = 2;
// The tops of the mark's upright strokes, from the box's corner.
constexpr POINT kCheckStrokes[] = {{9, 3}, {8, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 6}, {3, 5}};
constexpr int kCheckStrokeHeight = 3;

// The window's colour moved a little towards the middle: RGB(247, 247, 247) on the usual white
// window. A fixed light shade would hide light text on a dark window, as in high contrast.
COLORREF SortColumnShade(COLORREF window) {
  const auto shade = [](int level) {
    return level >= 128 ? level - kSortShadeStep : level + kSortShadeStep;
  };
  return RGB(shade(GetRValue(window)), shade(GetGValue(window)), shade(GetBValue(window)));
}

int BrightnessOf(COLORREF colour) {
  return (299 * GetRValue(colour) + 587 * GetGValue(colour) + 114 * GetBValue(colour)) / 1000;
}

// A file name may hold an ampersand.
constexpr UINT kOneLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// The horizontal lines and the upright ones each leave out `cornerGap` pixels at both ends.
void DrawFrame(HDC dc, const CRect& rect, COLORREF colour, int cornerGap) {
  const CRect span = rect.Deflated(cornerGap);
  FillSolidRect(dc, {span.left, rect.top, span.right, rect.top + 1}, colour);
  FillSolidRect(dc, {span.left, rect.bottom - 1, span.right, rect.bottom}, colour);
  FillSolidRect(dc, {rect.left, span.top, rect.left + 1, span.bottom}, colour);
  FillSolidRect(dc, {rect.right - 1, span.top, rect.right, span.bottom}, colour);
}

void DrawProgressBar(HDC dc, const CRect& bar, int percent) {
  const LONG filledEnd = bar.left + bar.Width() * std::min(percent, kFullPercent) / kFullPercent;
  for (LONG left = bar.left + kSegmentGap; left < filledEnd; left += kSegmentWidth + kSegmentGap) {
    CRect line(left, bar.top, std::min(left + kSegmentWidth, filledEnd), bar.top + 1);
    for (const COLORREF colour : kSegmentRows) {
      FillSolidRect(dc, line.Intersection(bar), colour);
      line = line.Offset(0, 1);
    }
  }
  FillSolidRect(dc, {filledEnd, bar.top, bar.right, bar.bottom}, kUnfilledColour);
}

void DrawCheckBox(HDC dc, const CRect& box, bool checked, COLORREF ink, COLORREF paper) {
  FillSolidRect(dc, box, paper);
  const CPen pen(CreatePen(PS_SOLID, kCheckFrameWidth, ink));
  const ScopedSelection withPen(dc, pen.Get());
  const ScopedSelection withoutBrush(dc, GetStockBrush(NULL_BRUSH));
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  if (!checked) return;
  for (const POINT top : kCheckStrokes) {
    const CRect stroke(top.x, top.y, top.x + 1, top.y + kCheckStrokeHeight);
    FillSolidRect(dc, stroke.Offset(box.left, box.top), ink);
  }
}

UINT AlignmentOf(int headerFormat) {
  if ((headerFormat & HDF_CENTER) != 0) return DT_CENTER;
  return (headerFormat & HDF_RIGHT) != 0 ? DT_RIGHT : DT_LEFT;
}

// Empty when the font that is selected will do.
CFont MakeCellFont(HDC dc, const ReportCell& cell) {
  if (!cell.bold && !cell.link) return {};
  LOGFONTA description = DescribeFont(static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)));
  if (cell.bold) description.lfWeight = FW_BOLD;
  if (cell.link) description.lfUnderline = TRUE;
  return CFont(CreateFontIndirectA(&description));
}

void WriteText(HDC dc, const CString& text, CRect rect, COLORREF colour, UINT format) {
  if (rect.IsEmpty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextA(dc, text.GetString(), text.GetLength(), &rect, format);
}

}  // namespace

void CReportListCtrl::OnPaint() {
  constexpr int kGapUnderHeader = 2;
  // The list leaves its own margin out when it repaints a row, but the first cell reaches into it.
  if (CRect due; GetUpdateRect(GetSafeHwnd(), &due, FALSE) != FALSE && due.left <= kCellMargin) {
    InvalidateRect({0, due.top, due.left, due.bottom}, false);
  }
  Default();
  if (GetItemCount() > 0) return;
  CRect area = GetClientRect();
  if (const int headerHeight = GetHeaderCtrl().GetWindowRect().Height(); headerHeight > 0) {
    area.top += headerHeight + kGapUnderHeader;
  }
  if (!area.IsEmpty()) FillSolidRect(CClientDC(GetSafeHwnd()), area, colours.window);
}

LRESULT CReportListCtrl::OnCustomDraw(const NMLVCUSTOMDRAW& draw) {
  const DWORD stage = draw.nmcd.dwDrawStage;
  if (stage == CDDS_PREPAINT) linkColour.reset();
  if (stage == CDDS_PREPAINT || stage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYSUBITEMDRAW;
  if (stage != (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) return CDRF_DODEFAULT;

  const int row = static_cast<int>(draw.nmcd.dwItemSpec);
  ReportCell* cell = FindCell(row, draw.iSubItem);
  if (cell == nullptr) return CDRF_DODEFAULT;
  if (row >= GetTopIndex()) DrawCell(row, draw.iSubItem, draw.nmcd.hdc, *cell);
  return CDRF_SKIPDEFAULT;
}

void CReportListCtrl::DrawCell(int row, int column, HDC dc, ReportCell& cell) {
  CRect rect;
  if (!GetCellRect(row, column, LVIR_BOUNDS, rect) || RectVisible(dc, &rect) == FALSE) return;
  const SavedDC saved(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  if (cell.progress) {
    DrawProgressCell(row, column, dc, rect, cell);
  } else if (cell.checkState != ReportCell::kNoCheckBox) {
    DrawCheckCell(row, column, dc, rect, cell);
  } else {
    rect.left += DrawCellImage(row, column, dc, rect, cell) + kCellMargin;
    DrawCellText(row, column, dc, rect, cell);
  }
}

void CReportListCtrl::GetCellColors(int row, int column, COLORREF& textColour,
                                    COLORREF& backColour) const {
  const auto use = [&](COLORREF text, COLORREF back) {
    textColour = text;
    backColour = back;
  };
  if (!IsEnabled()) return use(colours.greyText, colours.buttonFace);
  const ReportCell* cell = FindCell(row, column);
  if (cell == nullptr) return;
  if (!cell->textVisible) return use(colours.window, colours.window);
  if (IsItemSelected(row)) {
    if (column != 0 && (GetExtendedStyle() & LVS_EX_FULLROWSELECT) == 0) return;
    const bool dimmed = GetFocus() != GetSafeHwnd() && (GetStyle() & LVS_SHOWSELALWAYS) != 0;
    return dimmed ? use(colours.windowText, colours.buttonFace)
                  : use(colours.highlightText, colours.highlight);
  }
  if (!IsRowEnabled(row)) return use(colours.greyText, colours.window);
  if (cell->link) {
    if (!linkColour) linkColour = GetThemeSlotColor(ThemeSlot::Link);
    use(*linkColour, colours.window);
  } else {
    use(cell->textColour != kDefaultColour ? cell->textColour : colours.windowText,
        cell->backColour != kDefaultColour ? cell->backColour : colours.window);
  }
  if (column == sortColumn) backColour = SortColumnShade(colours.window);
  // The product's link colour is dark; on a dark window the link takes the window's text colour.
  if (cell->link &&
      std::abs(BrightnessOf(textColour) - BrightnessOf(backColour)) < kLegibleLinkContrast) {
    textColour = colours.windowText;
  }
}

CReportListCtrl::CellColours CReportListCtrl::FillCell(int row, int column, HDC dc,
                                                       const CRect& rect) const {
  CellColours chosen{colours.windowText, colours.window};
  GetCellColors(row, column, chosen.text, chosen.back);
  if (!rect.IsEmpty()) FillSolidRect(dc, rect, chosen.back);
  return chosen;
}

SIZE CReportListCtrl::GetImageSize(const ReportCell& cell) const {
  int width = 0;
  int height = 0;
  HIMAGELIST images = cell.image != ReportCell::kNoImage ? GetSmallImageList() : nullptr;
  if (images != nullptr) ImageList_GetIconSize(images, &width, &height);
  return {width, height};
}

int CReportListCtrl::DrawCellImage(int row, int column, HDC dc, const CRect& rect,
                                   const ReportCell& cell) {
  FillCell(row, column, dc, rect);
  const SIZE size = GetImageSize(cell);
  const int width = std::min<int>(size.cx, rect.Width());
  const int height = std::min<int>(size.cy, rect.Height());
  if (width <= 0 || height <= 0) return 0;

  HIMAGELIST images = GetSmallImageList();
  const COLORREF imageBack = ImageList_SetBkColor(images, CLR_NONE);
  ImageList_DrawEx(images, cell.image, dc, rect.left + kCellMargin,
                   rect.top + (rect.Height() - height) / 2, width, height, CLR_NONE, CLR_NONE,
                   ILD_TRANSPARENT);
  ImageList_SetBkColor(images, imageBack);
  return width + kCellMargin;
}

void CReportListCtrl::DrawCellText(int row, int column, HDC dc, const CRect& rect,
                                   ReportCell& cell) {
  const CellColours chosen = FillCell(row, column, dc, rect);
  const CString text = GetItemText(row, column);
  cell.tooltipText.Empty();
  if (text.IsEmpty()) return;

  const CFont font = MakeCellFont(dc, cell);
  const ScopedSelection withFont(dc, font ? font.Get() : GetCurrentObject(dc, OBJ_FONT));
  const UINT format = kOneLine | AlignmentOf(GetHeaderFormat(column));
  const int room = rect.Width();
  if (MeasureText(dc, text).cx <= room) return WriteText(dc, text, rect, chosen.text, format);
  SetCellTooltip(row, column, text);
  if (!cell.fileName && !GetRowPathEllipsis(row)) {
    return WriteText(dc, text, rect, chosen.text, format | DT_END_ELLIPSIS);
  }
  // The system's ellipsis would stand where it hides what kind of file this is.
  const CString shortened =
      ShortenPath(text, [&](const CString& part) { return MeasureText(dc, part).cx <= room; });
  WriteText(dc, shortened, rect, chosen.text, format);
}

void CReportListCtrl::DrawProgressCell(int row, int column, HDC dc, const CRect& rect,
                                       const ReportCell& cell) {
  FillCell(row, column, dc, rect);
  const CRect shrunk(rect.left + 1, rect.top + 1, rect.right - 2, rect.bottom - 3);
  if (shrunk.IsEmpty()) return;
  FillSolidRect(dc, shrunk, colours.window);

  // The outer frame's lines run through the right and bottom edges, as a pen would draw them.
  CRect frame(shrunk.left, shrunk.top, shrunk.right + 1, shrunk.bottom + 1);
  int cornerGap = 1;
  for (const COLORREF colour : kProgressFrames) {
    DrawFrame(dc, frame, colour, cornerGap);
    cornerGap = 0;
    frame = frame.Deflated(1);
    if (frame.IsEmpty()) return;
  }
  if (cell.percent >= 0) DrawProgressBar(dc, frame, cell.percent);
}

void CReportListCtrl::DrawCheckCell(int row, int column, HDC dc, const CRect& rect,
                                    const ReportCell& cell) {
  const CellColours chosen = FillCell(row, column, dc, rect);
  const CString text = GetItemText(row, column);
  CRect box(0, rect.top + 2, 0, rect.bottom - 1);
  box.left = rect.left + (text.IsEmpty() ? (rect.Width() - box.Height()) / 2 : kCellMargin);
  box.right = box.left + box.Height();
  DrawCheckBox(dc, box, cell.checkState == ReportCell::kChecked,
               IsRowEnabled(row) ? colours.windowText : colours.greyText, colours.window);
  WriteText(dc, text, CRect(box.right + kCellMargin, rect.top, rect.right, rect.bottom),
            chosen.text, kOneLine);
}
