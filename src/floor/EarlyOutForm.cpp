/*
 * Builds a fixed-size dialog of guest rows and runs one per-guest operation from it. The
 * constructor lays out the widgets the modes share; Execute then sets the mode's texts, asks
 * FEarlyOut whether the mode is refused, adds a row per guest and runs the modal loop. A press of
 * ExecButton turns the ticks into guest indexes through two parallel vectors, has the selection
 * checked and hands the indexes to FEarlyOut.Carry. Rows are added and not cleared, so a form
 * object is meant for one Execute.
 */
#include "floor/EarlyOutForm.h"

#include "app/PromptService.h"
#include "devices/DataModules.h"
#include "floor/PanelPalette.h"
#include "floor/ScreenAction.h"
#include "model/RoomPresetDataModule.h"
#include "platform/JapaneseText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int EarlyOutWidth = 1366, EarlyOutHeight = 768;
// The columns share the row's width: box, arrival, rank, charge, casts.
constexpr int TickShare = 1, TimeShare = 3, RankShare = 5, ChargeShare = 4, CastShare = 11;
constexpr int GuestRowHeight = 40;

// A widget whose width is only its column's share, so titles and rows line up.
QWidget* Shared(QWidget* w)
{
    // Ignored takes the size hint out of the layout's reckoning, so the stretch factors alone
    // divide the row. They add up to 24: of 1200 free pixels the columns get 50, 150, 250, 200 and
    // 550.
    w->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return w;
}

QHBoxLayout* RowLayout(QWidget* line)
{
    // Titles and guest rows both get their layout here; different margins or spacing would shift
    // the columns against each other.
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}
} // namespace

TEarlyOutForm::TEarlyOutForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"EarlyOutForm"_s, parent), FModules(modules), FEarlyOut(modules)
{
    resize(EarlyOutWidth, EarlyOutHeight);
    RoomNumberLabel = new QLabel(this);
    RoomNumberLabel->setObjectName(u"RoomNumberLabel"_s);
    RoomNumberLabel->setGeometry(24, 16, 400, 44);
    QFont big = RoomNumberLabel->font();
    big.setPointSize(20);
    RoomNumberLabel->setFont(big);
    Label3 = new QLabel(this);
    Label3->setObjectName(u"Label3"_s);
    Label3->setGeometry(24, 70, 900, 36);
    QFont instruction = Label3->font();
    instruction.setPointSize(14);
    Label3->setFont(instruction);

    auto* scroll = new QScrollArea(this);
    // The list ends at y = 116 + 560 = 676, 12 above the buttons, which start at 768 - 80 = 688.
    scroll->setGeometry(24, 116, EarlyOutWidth - 48, EarlyOutHeight - 116 - 92);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Has no parent yet: scroll->setWidget below takes ownership.
    FRows = new QWidget;
    FRowLayout = new QVBoxLayout(FRows);
    FRowLayout->setContentsMargins(4, 4, 4, 4);
    FRowLayout->setSpacing(6);
    auto* titles = new QWidget(FRows);
    QHBoxLayout* titleLayout = RowLayout(titles);
    titleLayout->addWidget(Shared(new QWidget(titles)), TickShare);
    for (const auto& [text, share] : {std::pair{u"来店時刻"_s, TimeShare}, {u"料金ランク"_s, RankShare},
                                      {u"現在の金額"_s, ChargeShare}, {u"指名キャスト"_s, CastShare}}) {
        auto* label = new QLabel(text, titles);
        label->setAlignment(Qt::AlignCenter);
        titleLayout->addWidget(Shared(label), share);
    }
    FRowLayout->addWidget(titles);
    // The stretch stays the last item, so a few guests gather at the top instead of spreading over
    // the height.
    FRowLayout->addStretch();
    scroll->setWidget(FRows);
    FRadioGroup = new QButtonGroup(this);
    // Each radio button sits in a row widget of its own, and Qt excludes radio buttons by itself
    // only among siblings; the group does it across the rows.
    FRadioGroup->setExclusive(true);

    ExecButton = new QPushButton(this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(EarlyOutWidth - 344, EarlyOutHeight - 80, 160, 60);
    CloseButton()->setGeometry(EarlyOutWidth - 176, EarlyOutHeight - 80, 160, 60);
    // An auto-default button in a dialog is pressed by Enter, which would carry out or close by
    // accident.
    for (QPushButton* b : {ExecButton, CloseButton()}) b->setAutoDefault(false);
    connect(ExecButton, &QPushButton::clicked, this, &TEarlyOutForm::ExecButtonClick);
}

void TEarlyOutForm::AddRow(int n, const TEarlyOutRow& row)
{
    auto* line = new QWidget(FRows);
    line->setFixedHeight(GuestRowHeight);
    QHBoxLayout* layout = RowLayout(line);
    QAbstractButton* tick = nullptr;
    // A nomination belongs to one guest, hence radio buttons; the other modes let several guests
    // be ticked.
    if (CancelFlag == eoAssign) {
        tick = new QRadioButton(line);
        tick->setObjectName(u"RadioButton%1"_s.arg(n));
        FRadioGroup->addButton(tick);
    } else {
        tick = new QCheckBox(line);
        tick->setObjectName(u"CheckBox%1"_s.arg(n));
    }
    layout->addWidget(Shared(tick), TickShare);
    // The edits only display: read-only and without focus, so the keyboard moves between ticks and
    // buttons alone.
    auto field = [&](const QString& name, const QString& text, int share, Qt::Alignment align) {
        auto* edit = new QLineEdit(text, line);
        edit->setObjectName(name.arg(n));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(align);
        if (row.Marked) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, MoneyGreen);
            edit->setPalette(p);
        }
        layout->addWidget(Shared(edit), share);
    };
    field(u"Edit%1"_s, row.Arrival, TimeShare, Qt::AlignCenter);
    field(u"RankEdit%1"_s, row.RankName, RankShare, Qt::AlignLeft);
    field(u"EditCurrency%1"_s, row.Charge.ToYenString(), ChargeShare, Qt::AlignRight);
    field(u"CastNameEdit%1"_s, row.CastNames, CastShare, Qt::AlignLeft);
    // Goes in before the stretch: with titles and stretch alone count() is 2, so the first guest
    // lands at position 1.
    FRowLayout->insertWidget(FRowLayout->count() - 1, line);
    // Both vectors must grow together, since ExecButtonClick pairs them by position. The guest's
    // index is not the row number when a mode leaves guests out.
    IndexNo.push_back(row.IndexNo);
    FTicks.push_back(tick);
}

int TEarlyOutForm::Execute(int Rptr, int CancelFlag, TSetIndexList* SetIndexList)
{
    FRptr = Rptr;
    // The parameter hides the member. AddRow, reject and ExecButtonClick read the member, so it is
    // set before any row is built.
    this->CancelFlag = CancelFlag;
    FSetIndexList = SetIndexList;
    const TEarlyOutTexts texts = EarlyOutTexts(CancelFlag);
    setWindowTitle(texts.Caption);
    Label3->setText(texts.Instruction);
    ExecButton->setText(texts.ExecCaption);
    CloseButton()->setVisible(CancelFlag != eoAssign);
    if (const QString refusal = FEarlyOut.Refusal(Rptr, CancelFlag); !refusal.isEmpty()) {
        Prompt().Warning(refusal);
        return 2;
    }
    const std::vector<TEarlyOutRow> rows = FEarlyOut.Rows(Rptr, CancelFlag, SetIndexList);
    // With no guest to show, modes 2 and 3 end without a message; modes 0 and 1 still open, and
    // SelectionProblem is then given 0 rows.
    if (rows.empty() && (CancelFlag == eoCancelLeave || CancelFlag == eoAssign)) return 2;
    for (size_t n = 0; n < rows.size(); ++n) AddRow(int(n) + 1, rows[n]);
    RoomNumberLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(FModules.RoomPresets().GetRoomNumber(Rptr))));
    return exec();
}

// Escape and the window's close box arrive here. The successful confirm closes through done, which
// this override does not block.
void TEarlyOutForm::reject()
{
    // A form refused by the access check still closes.
    if (CancelFlag == eoAssign && AuthorityOK()) return;
    TBaseForm::reject();
}

void TEarlyOutForm::ExecButtonClick()
{
    std::vector<int> ticked;
    // Walking from the top keeps row order: with rows for guests 0, 2 and 5 and the last two
    // ticked, ticked becomes {2, 5}.
    for (size_t n = 0; n < FTicks.size(); ++n)
        if (FTicks[n]->isChecked()) ticked.push_back(IndexNo[n]);
    if (const QString problem = SelectionProblem(CancelFlag, int(FTicks.size()), int(ticked.size()));
        !problem.isEmpty()) {
        Prompt().Warning(problem);
        return;
    }
    // A false result leaves the dialog open with its ticks, so the operation can be tried again.
    if (RunScreenAction(windowTitle(), [&] { FEarlyOut.Carry(FRptr, CancelFlag, ticked, FSetIndexList); }))
        done(mrOk);
}
