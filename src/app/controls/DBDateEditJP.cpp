#include "app/controls/DBDateEditJP.h"

#include "app/PromptService.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

TDBDateEditJP::TDBDateEditJP(QWidget* parent) : TDateEditJP(parent)
{
    connect(this, &TDateEditJP::ChangeDate, this, &TDBDateEditJP::DateChanged);
    connect(qApp, &QApplication::focusChanged, this, &TDBDateEditJP::FocusChanged);
    DataChange();
}

TDBDateEditJP::~TDBDateEditJP()
{
    // The fields go after this part of the control: their focus leaving must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
}

void TDBDateEditJP::SetDataLink(TDBFieldLink link)
{
    FLink = std::move(link);
    DataChange();
}

void TDBDateEditJP::DataChange()
{
    FShowing = true;
    SetReadOnly(!FLink.Bound() || !FLink.CanModify());
    const QVariant value = FLink.Bound() ? FLink.Value() : QVariant();
    // Blank first, so that the fields are redrawn even when the date stays (Esc after typing).
    Clear();
    if (!value.isNull() && value.toDate().isValid()) SetD_Date(value.toDate());
    FShowing = false;
    FModified = false;
}

bool TDBDateEditJP::StartEdit()
{
    if (!FLink.Bound() || ReadOnly()) return false;
    if (FLink.Editing()) return true;
    // Entering edit mode may make the screen show the record again: the date being chosen
    // must not be overwritten by it.
    FShowing = true;
    const bool editing = FLink.Edit();
    FShowing = false;
    return editing;
}

void TDBDateEditJP::DateChanged()
{
    if (FShowing) return;
    // An era chosen, or a field left with a new value, on a record not being edited yet.
    if (!StartEdit()) {
        DataChange();
        return;
    }
    FModified = true;
}

void TDBDateEditJP::UpdateRecord()
{
    if (!FModified || !FLink.Bound()) return;
    FLink.SetValue(IsNull() ? QVariant() : QVariant(D_Date()));
    FModified = false;
}

bool TDBDateEditJP::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            DataChange();
            return true;
        }
        const bool changes = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Backspace || key == Qt::Key_Delete;
        if (changes && watched != GengoComboBox() && !StartEdit()) return true;   // nothing to edit
    }
    return TDateEditJP::eventFilter(watched, event);
}

void TDBDateEditJP::FocusChanged(QWidget* old, QWidget* now)
{
    // Leaving means another control of the same window takes the focus; a window that is
    // deactivated or closed keeps its control as it is.
    const bool left = old && (old == this || isAncestorOf(old)) && now && now != this && !isAncestorOf(now)
                      && now->window() == window();
    if (!left || !FModified) return;
    try {
        UpdateRecord();
    } catch (const std::exception& e) {
        Prompt().Error(QString::fromUtf8(e.what()));
        old->setFocus();
    }
}
