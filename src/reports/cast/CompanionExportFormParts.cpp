/*
 * Builds the widgets of the export screens at fixed pixel positions, each a child of the widget
 * passed in, which deletes it. TExportHead reads the work-time setting once when built, and
 * StoreWorkTime later compares the box with that value.
 */
#include "reports/cast/CompanionExportFormParts.h"

#include "app/SystemPreset.h"
#include "app/SystemPresetDataModule.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace CastExport {

QCheckBox* OptionBox(QWidget* parent, const QString& text, const char* name, int x, int y, int width)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(x, y, width, 26);
    return box;
}

QPushButton* ToolButton(QWidget* parent, const QString& text, const char* name, int x, int width)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps the Enter key in a dialog from pressing the button by itself.
    b->setAutoDefault(false);
    b->setGeometry(x, 8, width, 64);
    return b;
}

QLabel* FigureNote(QWidget* parent)
{
    auto* note = new QLabel(u"※ポイント・バックの数値は、修正後の数値が表示されています。売上調整分は含まれません。（売上調整処理確認の為）"_s, parent);
    note->setObjectName(u"Note"_s);
    note->setGeometry(8, 734, 1200, 28);
    return note;
}

TExportHead::TExportHead(QWidget* form, QPushButton* closeButton, TSystemPresetDataModule& settings,
                         const QString& csvCaption, const QString& zeroCaption)
    : CalcButton(ToolButton(form, u"集計"_s, "CalcButton", 340, 110))
    , CSVButton(ToolButton(form, csvCaption, "CSVButton", 458, 130))
    , CheckBox1(OptionBox(form, u"時給計算集計の端数時間を日毎に切り捨てる"_s, "CheckBox1", 600, 4))
    , CheckBox2(OptionBox(form, zeroCaption, "CheckBox2", 600, 32))
    , FWorkTimeStore(settings)
    , FOmitDaily(settings.GetSharePresetBoolean(spWorkTimeFractionOmitDaily, false))
{
    // Nothing in this class enables the button again; the screen does so once it has something to
    // write.
    CSVButton->setEnabled(false);
    closeButton->setGeometry(1236, 8, 120, 64);
    CheckBox1->setChecked(FOmitDaily);
    CheckBox2->setStyleSheet(u"color: red; font-weight: bold;"_s);
}

void TExportHead::StoreWorkTime() const
{
    // Writing only a changed tick keeps an untouched screen from overwriting a value another
    // terminal has stored meanwhile.
    if (CheckBox1->isChecked() != FOmitDaily)
        FWorkTimeStore.SetSharePreset(spWorkTimeFractionOmitDaily, CheckBox1->isChecked());
}

TButtonOff::TButtonOff(QPushButton* button) : FButton(button) { FButton->setEnabled(false); }

// Enables the button whatever its state was before, so hold off only buttons that should be usable
// afterwards.
TButtonOff::~TButtonOff() { FButton->setEnabled(true); }

} // namespace CastExport
