#pragma once

#include "frame/core/window_registry.h"

#include <QString>

// Opening windows by function code. The dispatchers clear the result, check
// the operator's right to the code (CheckUserLimit; refused:
// "对不起，你没有权限使用此功能！") and open the window registered for the code
// (frame/core/window_registry.h). A known code whose window is not built yet is
// refused with "内部参数出错,请与开发商联系！", like a master-data code that no
// folder knows.

// Master data: pick mode returns the chosen name (simple lists), ID (complex
// lists; "ID,batch" when picked with the batch; "0" for 全部) or batch number.
void OpenBaseInfo(int Code, int Select, const QString& Filter, int WithBatch, int AutoPickSingle,
                  const QString& ExtraWhere, QString& Result);
// Bills (ID 0 = a new bill), bill lists (second argument: select mode) and
// vouchers. A code that no folder registered does nothing.
void OpenBill(int Code, int BillIDOrSelect, bool Flag, QString& Result);
// The report window with a report code and a kind.
void OpenReport(int Code, int Kind, const QString& Filter, QString& Result);

// Convenience forms for callers that do not read the result.
void OpenBaseInfo(int Code, int Select = 0, const QString& Filter = QString());
void OpenBill(int Code, int BillIDOrSelect = 0, bool Flag = false);
void OpenReport(int Code, int Kind = 0, const QString& Filter = QString());

// The typed form behind the three: checks the right of the request's code and
// opens its window. Nothing chosen when refused.
TPickResult OpenWindow(const TWindowRequest& Request);

// The answer to a command whose window is not part of this build:
// "内部参数出错,请与开发商联系！".
void ShowWindowNotBuilt();
