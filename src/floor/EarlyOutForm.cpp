#include "floor/EarlyOutForm.h"

#include "app/PromptService.h"
#include "devices/DataModules.h"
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
constexpr int DesignWidth = 1366, DesignHeight = 768;
constexpr int TickWidth = 60, TimeWidth = 140, RankWidth = 260, ChargeWidth = 200, CastWidth = 560;
constexpr int RowHeight = 40;
const QColor MoneyGreen(192, 220, 192);

QLabel* Title(QWidget* parent, const QString& text, int x, int width)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, 120, width, 28);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

TEarlyOutForm::TEarlyOutForm(TDataModules& modules, QWidget* parent)
    : TBaseForm(u"EarlyOutForm"_s, parent), FModules(modules), FEarlyOut(modules)
{
    resize(DesignWidth, DesignHeight);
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

    int x = 24 + TickWidth;
    Title(this, u"来店時刻"_s, x, TimeWidth);
    Title(this, u"料金ランク"_s, x += TimeWidth + 6, RankWidth);
    Title(this, u"現在の金額"_s, x += RankWidth + 6, ChargeWidth);
    Title(this, u"指名キャスト"_s, x += ChargeWidth + 6, CastWidth);

    auto* scroll = new QScrollArea(this);
    scroll->setGeometry(24, 152, DesignWidth - 48, DesignHeight - 152 - 92);
    scroll->setWidgetResizable(true);
    FRows = new QWidget;
    FRowLayout = new QVBoxLayout(FRows);
    FRowLayout->setContentsMargins(0, 0, 0, 0);
    FRowLayout->setSpacing(6);
    FRowLayout->addStretch();
    scroll->setWidget(FRows);
    FRadioGroup = new QButtonGroup(this);
    FRadioGroup->setExclusive(true);

    ExecButton = new QPushButton(this);
    ExecButton->setObjectName(u"ExecButton"_s);
    ExecButton->setGeometry(DesignWidth - 344, DesignHeight - 80, 160, 60);
    CloseButton()->setGeometry(DesignWidth - 176, DesignHeight - 80, 160, 60);
    for (QPushButton* b : {ExecButton, CloseButton()}) b->setAutoDefault(false);
    connect(ExecButton, &QPushButton::clicked, this, &TEarlyOutForm::ExecButtonClick);
}

void TEarlyOutForm::AddRow(int n, const TEarlyOutRow& row)
{
    auto* line = new QWidget(FRows);
    line->setFixedHeight(RowHeight);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QAbstractButton* tick = nullptr;
    if (CancelFlag == eoAssign) {
        tick = new QRadioButton(line);
        tick->setObjectName(u"RadioButton%1"_s.arg(n));
        FRadioGroup->addButton(tick);
    } else {
        tick = new QCheckBox(line);
        tick->setObjectName(u"CheckBox%1"_s.arg(n));
    }
    tick->setFixedWidth(TickWidth);
    layout->addWidget(tick);
    auto field = [&](const QString& name, const QString& text, int width, Qt::Alignment align) {
        auto* edit = new QLineEdit(text, line);
        edit->setObjectName(name.arg(n));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFixedWidth(width);
        edit->setAlignment(align);
        if (row.Marked) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, MoneyGreen);
            edit->setPalette(p);
        }
        layout->addWidget(edit);
    };
    field(u"Edit%1"_s, row.Arrival, TimeWidth, Qt::AlignCenter);
    field(u"RankEdit%1"_s, row.RankName, RankWidth, Qt::AlignLeft);
    field(u"EditCurrency%1"_s, row.Charge.ToYenString(), ChargeWidth, Qt::AlignRight);
    field(u"CastNameEdit%1"_s, row.CastNames, CastWidth, Qt::AlignLeft);
    layout->addStretch();
    FRowLayout->insertWidget(FRowLayout->count() - 1, line);
    IndexNo.push_back(row.IndexNo);
    FTicks.push_back(tick);
}

int TEarlyOutForm::Execute(int Rptr, int CancelFlag, TSetIndexList* SetIndexList)
{
    FRptr = Rptr;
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
    if (rows.empty() && (CancelFlag == eoCancelLeave || CancelFlag == eoAssign)) return 2;
    for (size_t n = 0; n < rows.size(); ++n) AddRow(int(n) + 1, rows[n]);
    RoomNumberLabel->setText(u"テーブル"_s + ToZenkaku(QString::number(FModules.RoomPresets().GetRoomNumber(Rptr))));
    return exec();
}

void TEarlyOutForm::reject()
{
    // A form refused by the access check still closes.
    if (CancelFlag == eoAssign && AuthorityOK()) return;
    TBaseForm::reject();
}

void TEarlyOutForm::ExecButtonClick()
{
    std::vector<int> ticked;
    for (size_t n = 0; n < FTicks.size(); ++n)
        if (FTicks[n]->isChecked()) ticked.push_back(IndexNo[n]);
    if (const QString problem = SelectionProblem(CancelFlag, int(FTicks.size()), int(ticked.size()));
        !problem.isEmpty()) {
        Prompt().Warning(problem);
        return;
    }
    if (RunScreenAction(windowTitle(), [&] { FEarlyOut.Carry(FRptr, CancelFlag, ticked, FSetIndexList); }))
        done(mrOk);
}
