// The main window's commands on a large store, with the week of 2015-06-01 shown: a week
// move by the next-week button until the new week is painted, and a task's completion
// toggled by a pen stroke until the reloaded week is painted (the store write, the
// store's change notification, the reload and the paint). The store is BenchStore's.
#include "BenchStore.h"
#include "app/CAgendaApp.h"
#include "app/CItemActions.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/MainCommands.h"
#include "controls/CBitmapButtonEx.h"
#include "week/CWeekPane.h"
#include <QElapsedTimer>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <memory>
#include <set>

namespace {

const DateTime kWeek(2015, 6, 1, 0, 0, 0);
constexpr int kReloadTimeoutMs = 10000;

BenchSetup& Setup()
{
    static BenchSetup setup;
    return setup;
}

// The frame on the store, 240 x 320, active and painted, showing the week of 2015-06-01.
std::unique_ptr<CMainFrame> StartFrame(benchmark::State& state)
{
    if (!Setup().bReady) {
        state.SkipWithError("the store could not be prepared");
        return nullptr;
    }
    UseBenchStore(Setup());
    auto pFrame = std::make_unique<CMainFrame>();
    if (!pFrame->Create()) {
        state.SkipWithError("the main frame could not start");
        return nullptr;
    }
    pFrame->resize(240, 320);
    pFrame->show();
    QApplication::setActiveWindow(pFrame.get());
    pFrame->GetView()->GetWeekPane()->SetWeek(kWeek);
    CAgendaApp::PaintOffscreen(pFrame.get());
    return pFrame;
}

void SendMouse(QWidget* pWidget, QEvent::Type type, QPoint pt)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pt, pWidget->mapToGlobal(pt), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &event);
}

// A left-to-right stroke of 60 pixels from the middle of the row (which must be
// visible), in 6-pixel moves.
void StrokeRight(CListCtrlEx* pList, int nRow)
{
    int y = 0;
    for (int r = pList->GetTopRow(); r < nRow; ++r)
        y += pList->GetRowHeight(r);
    const QPoint ptStart(10, y + pList->GetRowHeight(nRow) / 2);
    SendMouse(pList, QEvent::MouseButtonPress, ptStart);
    for (int dx = 6; dx <= 60; dx += 6)
        SendMouse(pList, QEvent::MouseMove, ptStart + QPoint(dx, 0));
    SendMouse(pList, QEvent::MouseButtonRelease, ptStart + QPoint(60, 0));
}

// The row of a task of the week (nOid 0: any task but those of pPassed).
bool FindTaskRow(CWeekPane* pPane, int nOid, int* pDay, int* pRow, const std::set<int>* pPassed = nullptr)
{
    for (int nDay = 0; nDay < 7; ++nDay) {
        CListCtrlEx* pList = pPane->GetDayList(nDay);
        for (int nRow = 0; nRow < pList->GetItemCount(); ++nRow) {
            ListCell* pLabel = nullptr;
            pList->GetCell(nRow, 0, &pLabel);
            const bool bWanted = nOid == 0 ? pPassed == nullptr || pPassed->count(pLabel->nOid) == 0 : pLabel->nOid == nOid;
            if (pLabel->nKind == kEntryKindTask && pLabel->nOid > 0 && bWanted) {
                *pDay = nDay;
                *pRow = nRow;
                return true;
            }
        }
    }
    return false;
}

void BM_NextWeekButton(benchmark::State& state)
{
    auto pFrame = StartFrame(state);
    if (!pFrame)
        return;
    CWeekPane* pPane = pFrame->GetView()->GetWeekPane();
    CBitmapButtonEx* pNext = pFrame->GetView()->GetButton(IDC_NEXT_WEEK);
    for (auto _ : state) {
        state.PauseTiming();
        pPane->SetWeek(kWeek);
        CAgendaApp::PaintOffscreen(pFrame.get());
        state.ResumeTiming();
        pNext->click();
        CAgendaApp::PaintOffscreen(pFrame.get());
    }
    if (pPane->GetWeekStart() != DateTime(2015, 6, 8, 0, 0, 0))
        state.SkipWithError("the button did not move the week");
}
BENCHMARK(BM_NextWeekButton)->Unit(benchmark::kMillisecond)->Repetitions(5);

const QString kBeforeStroke = QStringLiteral("before the stroke");

// Scrolls the task's row into view (tasks come last in a busy day) and marks its cell,
// which a reload replaces; false when the week has no row of the task.
bool ReadyStroke(CMainFrame* pFrame, int nOid, CListCtrlEx** ppList, int* pnRow)
{
    CWeekPane* pPane = pFrame->GetView()->GetWeekPane();
    int nDay = -1;
    if (!FindTaskRow(pPane, nOid, &nDay, pnRow))
        return false;
    CListCtrlEx* pList = pPane->GetDayList(nDay);
    pList->SetCurSel(*pnRow);
    pList->EnsureSelVisible();
    CAgendaApp::PaintOffscreen(pFrame);
    ListCell* pLabel = nullptr;
    pList->GetCell(*pnRow, 0, &pLabel);
    pLabel->strExtra = kBeforeStroke;
    *ppList = pList;
    return true;
}

// The stroke, until the week it reloads is painted (the notification is queued; the week
// reloads when it arrives); false when it changed nothing.
bool StrokeAndReload(CMainFrame* pFrame, CListCtrlEx* pList, int nRow)
{
    StrokeRight(pList, nRow);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        ListCell* pNow = nullptr;
        pList->GetCell(nRow, 0, &pNow);
        if (pNow == nullptr || pNow->strExtra != kBeforeStroke)
            break;
        if (waited.elapsed() > kReloadTimeoutMs)
            return false;
        QCoreApplication::processEvents();
    }
    CAgendaApp::PaintOffscreen(pFrame);
    return true;
}

// A task whose row stays in the week when it is ticked off and on again, found by
// trying them in turn: a task done on a day of the week without dates of its own floats
// to today when it is opened again, and an open one overdue from before the week goes back
// to its due day when it is done. 0 when none of the first ones stays.
int TaskThatStays(CMainFrame* pFrame)
{
    constexpr int kTried = 20;
    CWeekPane* pPane = pFrame->GetView()->GetWeekPane();
    std::set<int> passed;
    for (int nTry = 0; nTry < kTried; ++nTry) {
        int nDay = -1, nRow = -1;
        if (!FindTaskRow(pPane, 0, &nDay, &nRow, &passed))
            return 0;
        ListCell* pLabel = nullptr;
        pPane->GetDayList(nDay)->GetCell(nRow, 0, &pLabel);
        const int nOid = pLabel->nOid;
        passed.insert(nOid);
        bool bStays = true;
        for (int nStroke = 0; nStroke < 2 && bStays; ++nStroke) {
            CListCtrlEx* pList = nullptr;
            bStays = ReadyStroke(pFrame, nOid, &pList, &nRow) && StrokeAndReload(pFrame, pList, nRow);
        }
        if (bStays && FindTaskRow(pPane, nOid, &nDay, &nRow))
            return nOid;
    }
    return 0;
}

void BM_ToggleCompletionByStroke(benchmark::State& state)
{
    auto pFrame = StartFrame(state);
    if (!pFrame)
        return;
    const int nOid = TaskThatStays(pFrame.get());
    if (nOid == 0) {
        state.SkipWithError("no task of the week stays in it when ticked off and on");
        return;
    }
    int nReloads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CListCtrlEx* pList = nullptr;
        int nRow = -1;
        const bool bReady = ReadyStroke(pFrame.get(), nOid, &pList, &nRow);
        state.ResumeTiming();
        // An error ends the run with the timer running, as the library expects.
        if (!bReady) {
            state.SkipWithError("the task left the week");
            break;
        }
        if (!StrokeAndReload(pFrame.get(), pList, nRow)) {
            state.SkipWithError("the stroke changed nothing");
            break;
        }
        ++nReloads;
    }
    state.counters["reloads"] = nReloads;
}
BENCHMARK(BM_ToggleCompletionByStroke)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, &Setup());
}
