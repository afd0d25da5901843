/*
 * Builds a master screen from a definition and drives it from the state of its grid model. The Add
 * methods create a widget, connect its change to Changed (time fields go to the model directly)
 * and register a function that shows the model's value; ShowFields runs these functions whenever
 * the model signals a change. FShowing separates the two directions, so that showing a value is
 * not taken for typing. The rows must be bound before the fields are declared, and Execute then
 * reads the lists, opens the model and fixes the tab order. Writes of 登録, 削除 and closing all pass
 * through SaveMasterUnit, and announcements follow only when it succeeds.
 */
#include "masters/MasterForm.h"

#include "app/CommonProcedures.h"
#include "app/OperationLog.h"
#include "app/SocketDataModule.h"
#include "app/controls/EditCurrency.h"
#include "app/controls/EditNumX.h"
#include "app/controls/NamedButton.h"
#include "app/controls/TimeEdit.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionScope.h"
#include "schema/ColumnLimit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize ButtonSize{120, 48};

constexpr int DesignWidth = 1024, DesignHeight = 768;

} // namespace

// The base class is initialised before the members, so Name is read before definition is moved
// from.
TMasterForm::TMasterForm(TMasterDefinition definition, QWidget* parent) : TBaseForm(definition.Name, parent), FDefinition(std::move(definition))
{
    setWindowTitle(FDefinition.Caption);
    resize(DesignWidth, DesignHeight);

    DBGrid1 = new TMasterGrid(this);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        Model().Edit();
        // Asked at each click, since the field that can take the focus changes with what is
        // enabled and read-only.
        if (QWidget* first = FirstField()) first->setFocus();
    });
    connect(DBGrid1, &TMasterGrid::EnterPressed, this, [this] {
        if (FDefinition.EnterEdits) Model().Edit();
        if (QWidget* first = FirstField()) first->setFocus();
    });

    FFieldColumns = new QHBoxLayout;
    FFieldColumns->setSpacing(16);
    // Fields go into the panel in FFields, so the first column has to exist before a subclass
    // declares any.
    StartFieldColumn();
    FNotes = new QWidget(this);
    new QVBoxLayout(FNotes);
    FNotes->layout()->setContentsMargins(0, 0, 0, 0);

    InsertButton = NamedButton(u"追加"_s, "InsertButton", ButtonSize, this);
    DeleteButton = NamedButton(u"削除"_s, "DeleteButton", ButtonSize, this);
    CancelButton = NamedButton(u"取消"_s, "CancelButton", ButtonSize, this);
    ExecButton = NamedButton(u"登録"_s, "ExecButton", ButtonSize, this);
    connect(InsertButton, &QPushButton::clicked, this, &TMasterForm::InsertClicked);
    // DeleteClicked is virtual, and the connection through the member pointer still reaches a
    // subclass's override.
    connect(DeleteButton, &QPushButton::clicked, this, &TMasterForm::DeleteClicked);
    connect(CancelButton, &QPushButton::clicked, this, &TMasterForm::CancelClicked);
    connect(ExecButton, &QPushButton::clicked, this, [this] { Register(); });
    CloseButton()->setMinimumSize(120, 48);

    FButtons = new QHBoxLayout;
    for (QPushButton* b : {InsertButton, DeleteButton, CancelButton, ExecButton})
        FButtons->addWidget(b);
    // AddButton counts on the row ending with exactly this stretch and 閉じる.
    FButtons->addStretch();
    FButtons->addWidget(CloseButton());
    auto* right = new QVBoxLayout;
    right->addLayout(FFieldColumns);
    right->addWidget(FNotes);
    right->addStretch();
    right->addLayout(FButtons);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->setSpacing(16);
    main->addWidget(DBGrid1, 1);
    main->addLayout(right, 1);
}

TMasterForm::~TMasterForm() = default;

// ---------------------------------------------------------------- declarations

void TMasterForm::SetTable(std::unique_ptr<TMasterTable> table, std::vector<TGridColumn> columns)
{
    // The form keeps the table alive for the model, which gets it by reference. FOwnTable is
    // declared before FModel, so on destruction the model goes first.
    FOwnTable = std::move(table);
    SetTable(*FOwnTable, std::move(columns));
}

void TMasterForm::SetTable(TMasterTable& table, std::vector<TGridColumn> columns)
{
    Bind(std::make_unique<TGridModel>(table, std::move(columns)));
}

void TMasterForm::SetQuery(TDatabase& db, TGridQuery query, std::vector<TGridColumn> columns)
{
    Bind(std::make_unique<TGridModel>(db, std::move(query), std::move(columns)));
}

// Takes over the model and ties the screen to its signals. A changed field value only shows the
// fields again; a state change also sets the buttons; a move to another row calls RowChanged last,
// so the hook finds buttons and fields up to date and may adjust them.
void TMasterForm::Bind(std::unique_ptr<TGridModel> model)
{
    FModel = std::move(model);
    DBGrid1->SetGridModel(*FModel);
    connect(FModel.get(), &TGridModel::StateChanged, this, [this] {
        ApplyState();
        ShowFields();
    });
    connect(FModel.get(), &TGridModel::CurrentChanged, this, [this] {
        ApplyState();
        ShowFields();
        RowChanged();
    });
    connect(FModel.get(), &TGridModel::FieldChanged, this, [this] { ShowFields(); });
}

void TMasterForm::AddField(const QString& caption, QWidget* widget, const QString& field, std::function<void()> show)
{
    AddFieldRow(caption, widget);
    // The link is what makes a widget a field: ShowFields, OrderKeys, FirstField and the Enter key
    // all go through FLinks. Widgets added by AddFieldRow alone are left out of these.
    FLinks.push_back({field, widget, std::move(show)});
}

void TMasterForm::AddFieldRow(const QString& caption, QWidget* widget)
{
    // rowCount() lies past the last row in use, so each field gets a row of its own.
    const int row = FFields->rowCount();
    // The widgets are created as children of the form and move here to the panel of the current
    // column.
    widget->setParent(FFields->parentWidget());
    // Without a caption, as for a check box that carries its own text, the first cell stays empty
    // and ShowField finds no label.
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, FFields->parentWidget());
        label->setBuddy(widget);
        FFields->addWidget(label, row, 0);
        FCaptions[widget] = label;
    }
    FFields->addWidget(widget, row, 1, Qt::AlignLeft);
}

void TMasterForm::StartFieldColumn()
{
    auto* panel = new QWidget(this);
    // The first panel is FieldPanel. For the second, the layout holds one panel already, so it
    // becomes FieldPanel2.
    panel->setObjectName(FFields ? u"FieldPanel%1"_s.arg(FFieldColumns->count() + 1) : u"FieldPanel"_s);
    FFields = new QGridLayout(panel);
    FFields->setContentsMargins(0, 0, 0, 0);
    FFields->setHorizontalSpacing(12);
    FFields->setVerticalSpacing(10);
    FFields->setColumnStretch(1, 1);
    FFieldColumns->addWidget(panel, 0, Qt::AlignTop);
}

QPushButton* TMasterForm::AddButton(const QString& caption, const char* name)
{
    QPushButton* b = NamedButton(caption, name, ButtonSize, this);
    // The row starts as four buttons, the stretch and 閉じる, six items, so the first extra button
    // goes in at 4, right after 登録. The next goes in at 5, which keeps the order of the calls.
    FButtons->insertWidget(FButtons->count() - 2, b);
    return b;
}

QLineEdit* TMasterForm::AddTimeField(const QString& field, const QString& caption)
{
    auto* edit = new TTimeEdit(this, u'_');
    edit->setObjectName(field + u"Edit"_s);
    edit->setFixedWidth(90);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        // The same conditions as in Changed, but the text goes to SetText as typed and typing
        // without a row is ignored. FModel is tested before Model(), which dereferences it.
        if (FShowing || !FModel || (!Model().Editing() && Model().Current() < 0)) return;
        Model().SetText(field, text);
    });
    AddField(caption, edit, field, [this, edit, field] { edit->setText(Model().Text(field)); });
    return edit;
}

QLabel* TMasterForm::AddUnit(QWidget* field, const QString& unit)
{
    // The field and its unit share the field's cell.
    const int index = FFields->indexOf(field);
    int row = 0, column = 0, rows = 0, columns = 0;
    FFields->getItemPosition(index, &row, &column, &rows, &columns);
    FFields->removeWidget(field);
    auto* cell = new QWidget(FFields->parentWidget());
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(field);
    auto* label = new QLabel(unit, cell);
    line->addWidget(label);
    FFields->addWidget(cell, row, column, Qt::AlignLeft);
    FUnits[field] = label;
    return label;
}

void TMasterForm::ShowField(QWidget* field, bool visible, bool enabled)
{
    // Looking up a field without caption or unit adds a null entry to the map, which the test
    // below skips.
    for (QWidget* w : {field, static_cast<QWidget*>(FCaptions[field].data()), static_cast<QWidget*>(FUnits[field].data())})
        if (w) {
            w->setVisible(visible);
            w->setEnabled(enabled);
        }
}

QLabel* TMasterForm::AddNote(const QString& text)
{
    auto* note = new QLabel(text, FNotes);
    note->setWordWrap(true);
    FNotes->layout()->addWidget(note);
    return note;
}

// A number field that the form also remembers as the key. It starts read-only, and ApplyState
// opens it when the button rules allow. A master that never calls this has an empty FCodeName, and
// InsertClicked and RowDeletable then go their way without a code.
TEditNumX* TMasterForm::AddCodeField(const QString& field, const QString& caption, int digits)
{
    TEditNumX* edit = AddNumberField(field, caption, digits);
    edit->SetZeroDsp(true);
    edit->setReadOnly(true);
    FCodeField = edit;
    FCodeName = field;
    return edit;
}

// A text field whose name, caption and required flag are kept for CheckFields. It is also the
// first choice of FirstField.
QLineEdit* TMasterForm::AddNameField(const QString& field, const QString& caption, bool required)
{
    QLineEdit* edit = AddTextField(field, caption);
    edit->setMinimumWidth(360);
    FNameField = edit;
    FNameName = field;
    FNameCaption = caption;
    FNameRequired = required;
    return edit;
}

QLineEdit* TMasterForm::AddTextField(const QString& field, const QString& caption, bool latin)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field + u"Edit"_s);
    edit->setAttribute(Qt::WA_InputMethodEnabled, !latin);
    edit->setInputMethodHints(latin ? Qt::ImhPreferLatin : Qt::ImhNone);
    // Needs the model for its table name, so calling this before SetTable or SetQuery would
    // dereference a null FModel.
    LimitToColumn(edit, Model().TableName(), field);
    // textEdited comes from the user's typing only, not from setText, so showing a value does not
    // come back as a change.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { Changed(field, text); });
    AddField(caption, edit, field, [this, edit, field] { edit->setText(Model().Text(field)); });
    return edit;
}

TEditNumX* TMasterForm::AddNumberField(const QString& field, const QString& caption, int digits)
{
    auto* edit = new TEditNumX(this);
    edit->setObjectName(field + u"Edit"_s);
    edit->SetFig(digits);
    edit->setFixedWidth(24 + 12 * digits);
    connect(edit, &TNumberEdit::Change, this, [this, edit, field] { Changed(field, edit->num()); });
    // NULL converts to 0 here; a field that must tell the two apart uses AddOptionalNumberField.
    AddField(caption, edit, field, [this, edit, field] { edit->Setnum(Model().Value(field).toLongLong()); });
    return edit;
}

QLineEdit* TMasterForm::AddOptionalNumberField(const QString& field, const QString& caption, int digits)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(field + u"Edit"_s);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    // With digits 3 this admits the empty text up to 999. The empty text has to pass, as it is the
    // way to enter NULL.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,%1}"_s.arg(digits)), edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(24 + 12 * digits);
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        // Clearing the field gives a null value and typing 0 gives the number 0; the show function
        // below keeps them apart as well.
        Changed(field, text.isEmpty() ? QVariant() : QVariant(text.toLongLong()));
    });
    AddField(caption, edit, field, [this, edit, field] {
        const QVariant v = Model().Value(field);
        edit->setText(v.isNull() ? QString() : QString::number(v.toLongLong()));
    });
    return edit;
}

TEditCurrency* TMasterForm::AddCurrencyField(const QString& field, const QString& caption, int digits)
{
    auto* edit = new TEditCurrency(this);
    edit->setObjectName(field + u"Edit"_s);
    // The length includes the thousands separators: 7 digits need 7 + 6 / 3 = 9 characters, as in
    // 1,234,567, and the width becomes 24 + 12 * 9 = 132.
    edit->SetFig(digits + (digits - 1) / 3);
    edit->SetMinus(false);
    edit->setFixedWidth(24 + 12 * edit->Fig());
    connect(edit, &TNumberEdit::Change, this, [this, edit, field] { Changed(field, edit->Value().ToDouble()); });
    AddField(caption, edit, field,
             [this, edit, field] { edit->SetValue(Currency::FromDouble(Model().Value(field).toDouble())); });
    return edit;
}

QComboBox* TMasterForm::AddListField(const QString& field, const QString& caption, TListItems items)
{
    auto* list = new QComboBox(this);
    list->setObjectName(field + u"List"_s);
    for (const auto& [text, value] : items)
        list->addItem(text, value);
    list->setMinimumWidth(200);
    connect(list, &QComboBox::currentIndexChanged, this, [this, list, field](int index) {
        // This signal also comes when the program sets the index. Changed drops it while the
        // fields are being shown, and -1, no choice, is never written to the row.
        if (index >= 0) Changed(field, list->itemData(index));
    });
    AddField(caption, list, field, [this, list, field] {
        const QVariant value = Model().Value(field);
        int index = -1;
        // The first item with an equal number wins. NULL is excluded because it converts to 0 and
        // would select an item whose value is 0. NULL and a value without an item both leave the
        // list at -1.
        for (int i = 0; i < list->count() && index < 0 && !value.isNull(); ++i)
            if (list->itemData(i).toLongLong() == value.toLongLong()) index = i;
        list->setCurrentIndex(index);
    });
    return list;
}

QCheckBox* TMasterForm::AddCheckField(const QString& field, const QString& caption)
{
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(field + u"Check"_s);
    // clicked, unlike toggled, is not raised by setChecked, so only the user's clicks reach the
    // row.
    connect(check, &QCheckBox::clicked, this, [this, field](bool on) { Changed(field, on ? 1 : 0); });
    AddField(QString(), check, field, [this, check, field] { check->setChecked(Model().Value(field).toInt() != 0); });
    return check;
}

QComboBox* TMasterForm::AddListField(const QString& field, const QString& caption, const QStringList& texts)
{
    TListItems items;
    for (int i = 0; i < texts.size(); ++i)
        items.emplace_back(texts[i], i);
    return AddListField(field, caption, std::move(items));
}

// Only records what Save hands to Announce later; a second call replaces the first.
void TMasterForm::AnnounceSaves(std::function<void()> reload, TSocketDataModule* sockets, TSubCommand notice)
{
    FSaveAnnouncement = TAnnouncement{std::move(reload), sockets, notice};
}

void TMasterForm::AnnounceOnClose(std::function<void()> work, std::function<void()> reload, TSocketDataModule* sockets,
                                  TSubCommand notice)
{
    // The work and its announcement are set together, and reject relies on this when it
    // dereferences the announcement after testing only the work.
    FCloseWork = std::move(work);
    FCloseAnnouncement = TAnnouncement{std::move(reload), sockets, notice};
}

void TMasterForm::Announce(const TAnnouncement& announcement)
{
    if (announcement.Reload) {
        try {
            announcement.Reload();
        } catch (const std::exception& e) {
            // Stored already: the others still reload, and this terminal says why it could not.
            ErrorMessage(FDefinition.Texts.ErrorPrefix + QString::fromUtf8(e.what()));
        }
    }
    // The notice is sent whether the reload succeeded or not, and without sockets nobody else is
    // told.
    if (announcement.Sockets) announcement.Sockets->SendFileEdit(announcement.Notice);
}

// ---------------------------------------------------------------- showing

int TMasterForm::Execute()
{
    try {
        // The choices come before the rows: a list field shown before its items exist finds no
        // match and would stand at no choice.
        OpenLists();
        Model().Open();
    } catch (const std::exception& e) {
        ErrorMessage(FDefinition.Texts.ErrorPrefix + QString::fromUtf8(e.what()));
        return mrCancel;
    }
    // Logged only once the lists and rows could be read.
    OperationLog().WriteLogFile(FDefinition.Caption);
    // Done here rather than in the constructor, because the subclass has declared its fields and
    // buttons by now.
    OrderKeys();
    DBGrid1->setFocus();
    return exec();
}

bool TMasterForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Only declared fields turn Enter into a step forward, along the order OrderKeys has set.
        // The list and the buttons are not in FLinks and keep their own handling of the key.
        const bool field = std::any_of(FLinks.begin(), FLinks.end(), [watched](const TLink& l) { return l.Widget == watched; });
        if (field && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return TBaseForm::eventFilter(watched, e);
}

void TMasterForm::OrderKeys()
{
    // From the list through the fields as they stand, then 登録 and 取消 (shown while a row is
    // edited), the other buttons and 閉じる: Enter or Tab on the last field reaches 登録, not the
    // list, whose focus would drop the edit.
    std::vector<QWidget*> order{DBGrid1};
    for (const TLink& link : FLinks)
        if (link.Widget) order.push_back(link.Widget);
    order.push_back(ExecButton);
    order.push_back(CancelButton);
    // The stretch is an item of this layout without a widget and is skipped.
    for (int i = 0; i < FButtons->count(); ++i)
        if (QWidget* b = FButtons->itemAt(i)->widget(); b && b != ExecButton && b != CancelButton) order.push_back(b);
    // Each call places a widget directly after the one before it, so the pairs have to run from
    // front to back.
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TMasterForm::ShowFields()
{
    // Setting a widget can raise its change signal. With FShowing set, Changed ignores it;
    // otherwise merely moving to a row could start an edit.
    FShowing = true;
    for (const TLink& link : FLinks)
        if (link.Widget) link.Show();
    FShowing = false;
}

void TMasterForm::ApplyState()
{
    // RowDeletable reads the current row, so it is asked only when there is one.
    const TMasterButtons b = MasterButtons(FDefinition.Buttons, Model().State(), Model().Current() >= 0 && RowDeletable());
    InsertButton->setVisible(b.Insert);
    DeleteButton->setVisible(b.Delete);
    DeleteButton->setEnabled(b.DeleteEnabled);
    CancelButton->setVisible(b.Cancel);
    ExecButton->setVisible(b.Exec);
    CloseButton()->setVisible(b.Close);
    if (FCodeField) FCodeField->setReadOnly(b.CodeReadOnly);
}

bool TMasterForm::RowDeletable() const
{
    if (FCodeName.isEmpty()) return true;
    const QVariant code = Model().Value(FCodeName);
    // A row without a code yet is deletable. The test is needed because NULL converts to 0, which
    // may be among the fixed codes: with FixedCodes {0}, row 0 is kept while NULL and 5 may go.
    return code.isNull()
        || std::find(FDefinition.FixedCodes.begin(), FDefinition.FixedCodes.end(), code.toInt()) == FDefinition.FixedCodes.end();
}

// A field set by SetFirstField is returned as it is, even if disabled. Next comes the name if it
// can be typed into, then the first enabled field other than the code. The result is null when
// none qualifies, so callers test it.
QWidget* TMasterForm::FirstField() const
{
    if (FFirstField) return FFirstField;
    if (FNameField && FNameField->isEnabled() && !FNameField->isReadOnly()) return FNameField;
    for (const TLink& link : FLinks)
        if (link.Widget && link.Widget->isEnabled() && link.Widget != FCodeField) return link.Widget;
    return nullptr;
}

void TMasterForm::Changed(const QString& field, const QVariant& value)
{
    if (FShowing || !FModel) return;
    if (!Model().Editing() && Model().Current() < 0) {
        ShowFields();   // nothing to edit: the field shows the (empty) row again
        return;
    }
    Model().SetValue(field, value);
}

// ---------------------------------------------------------------- buttons

void TMasterForm::InsertClicked()
{
    if (Model().Editing()) return;
    std::optional<int> current;
    // The search for a free code gets the current row's code; with an empty list, current stays
    // unset.
    if (Model().Current() >= 0 && !FCodeName.isEmpty()) current = Model().Value(FCodeName).toInt();
    // A master without a code of its own (generated keys) takes any number of rows.
    const std::optional<int> code =
        FCodeName.isEmpty() ? std::optional<int>(0)
                            : FreeCode(FDefinition.Codes, [this](int n) { return Model().Find(FCodeName, n) >= 0; }, current);
    // Decided before Insert, so an exhausted range leaves no half-made row behind and the search
    // sees only the existing rows.
    if (!code) {
        WarningMessage(FDefinition.Texts.RangeExhausted);
        return;
    }
    // The order matters to the subclass: NewRow runs on the inserted row with its code already set
    // and can use it for the other defaults.
    Model().Insert();
    if (!FCodeName.isEmpty()) Model().SetValue(FCodeName, *code);
    NewRow();
    if (FCodeField) FCodeField->setFocus();
    else if (QWidget* first = FirstField()) first->setFocus();
}

bool TMasterForm::ConfirmDelete() { return ConfirmMessage(FDefinition.Texts.DeleteQuestion, mbYesNo) == idYes; }

void TMasterForm::DeleteClicked()
{
    // The conditions behind the button are tested again here, so a subclass that calls this
    // directly is held to them too.
    if (Model().Editing() || Model().Current() < 0 || !RowDeletable()) return;
    if (!ConfirmDelete()) return;
    // A deletion that changes the row (a retired kind) must not leave it half changed.
    if (!Save([this] { DeleteRow(); }) && Model().Editing()) Model().Cancel();
    DBGrid1->setFocus();
}

void TMasterForm::CancelClicked()
{
    if (Model().Editing()) Model().Cancel();
    DBGrid1->setFocus();
}

bool TMasterForm::CheckFields()
{
    // The checks stop at the first problem, so the user gets one warning at a time: the name, then
    // the code, then the subclass's own.
    if (FNameField) {
        const QString problem = NameProblem(FNameCaption, Model().Text(FNameName), Model().TextLength(FNameName), FNameRequired);
        if (!problem.isEmpty()) {
            Refuse(problem, FNameField);
            return false;
        }
    }
    // The range applies to a new row only. An existing row whose code lies outside it, such as a
    // fixed one, can still be edited and saved.
    if (FCodeField && Model().State() == dsInsert && !FDefinition.Codes.Contains(Model().Value(FCodeName).toInt())) {
        Refuse(CodeRefusedText, FCodeField);
        return false;
    }
    return CheckRow();
}

void TMasterForm::Refuse(const QString& message, QWidget* field)
{
    // Focused first: the screen gives the focus back there once the warning closes.
    if (field) field->setFocus();
    WarningMessage(message);
}

bool TMasterForm::Register()
{
    // Nothing to save counts as success, so a caller can go on.
    if (!Model().Editing()) {
        DBGrid1->setFocus();
        return true;
    }
    if (!CheckFields()) return false;
    if (!Save([this] { Model().Post(); })) return false;
    // Only after the save: focusing the list drops an edit, and a refused or failed one must stay
    // for correction.
    DBGrid1->setFocus();
    return true;
}

bool SaveMasterUnit(TDatabase& db, const TMasterTexts& texts, const std::function<void()>& work, QWidget* codeField)
{
    try {
        // The scope ends before a handler below runs, so the transaction is not held open while a
        // message waits for the user. A failing Commit lands in the same handlers as a failing
        // write.
        TTransactionScope scope(db);
        work();
        scope.Commit();
        return true;
    } catch (const EDatabaseError& e) {
        // A master without a Duplicate text shows a taken key like any other database error.
        if (e.ErrorCode() == FbCode::UniqueViolation && !texts.Duplicate.isEmpty()) {
            // Focused first: the screen gives the focus back there once the warning closes.
            if (codeField && codeField->isEnabled()) codeField->setFocus();
            WarningMessage(texts.Duplicate);
        } else {
            ErrorMessage(texts.ErrorPrefix + e.Message());
        }
    } catch (const std::exception& e) {
        ErrorMessage(texts.ErrorPrefix + QString::fromUtf8(e.what()));
    }
    return false;
}

bool TMasterForm::Save(const std::function<void()>& work)
{
    // A taken code can be corrected only while its field is open for typing; otherwise the focus
    // stays where it is.
    QWidget* code = FCodeField && !FCodeField->isReadOnly() ? FCodeField : nullptr;
    if (!SaveMasterUnit(Model().Database(), FDefinition.Texts, work, code)) return false;
    // Reached only after the commit, so the reload here and on the other terminals reads the
    // stored rows.
    if (FSaveAnnouncement) Announce(*FSaveAnnouncement);
    return true;
}

void TMasterForm::reject()
{
    // When AuthorityOK() is false, both the pending edit and the closing work are passed over and
    // the screen just closes.
    if (FModel && Model().Editing() && AuthorityOK()) {
        if (FDefinition.PostOnClose) {
            // A refused or failed post keeps the screen open with the edit in place.
            if (!Register()) return;
        } else {
            Model().Cancel();
        }
    }
    // Runs after the edit is settled and in a unit of its own: if this work fails, a row posted
    // just above stays saved and a dropped edit stays dropped.
    if (FModel && FCloseWork && AuthorityOK()) {
        if (!SaveMasterUnit(Model().Database(), FDefinition.Texts, FCloseWork)) return;
        Announce(*FCloseAnnouncement);
    }
    TBaseForm::reject();
}
