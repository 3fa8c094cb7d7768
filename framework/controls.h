// The plain controls. Each belongs to the thread of its dialog.
#pragma once

#include "framework/wnd.h"

class CStatic : public CWnd {};

class CButton : public CWnd {};

class CProgressCtrl : public CWnd {
 public:
  bool Create(const CRect& rect, const Window& parent, int id) {
    return CreateEx(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
  }

  void SetRange(int lower, int upper) const {
    Send(PBM_SETRANGE32, static_cast<WPARAM>(lower), upper);
  }
  void SetStep(int step) const { Send(PBM_SETSTEP, static_cast<WPARAM>(step)); }
  void SetPos(int position) const { Send(PBM_SETPOS, static_cast<WPARAM>(position)); }
  void StepIt() const { Send(PBM_STEPIT); }
};
